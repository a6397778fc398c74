// Starts the marketplace in this process on a free loopback port, with a fresh data directory (and
// PostgreSQL schema when DATABASE_URL is set), a clock the test moves, no demo data and no background
// sweep. Gives helpers to sign players in and post GraphQL documents.
import { manualClock } from '../../common/clock.js';
import { startServices } from '../../common/ServiceHost.js';
import * as marketplaceModule from '../../marketplace/service.js';
import { loadMarketplaceSettings } from '../../marketplace/service.js';
import { gameIds } from '../../marketplace/migrations.js';
import { testConfig } from './testConfig.js';

export const gameId = gameIds[0];
export const wood = '01GR2B5HQTK1SVCT3TP43ZH0BA';
export const iron = '01GQ7T21F663E8YQRTNBQCWYP0';

export async function startMarket({ settings = {}, env = {} } = {}) {
  const test = testConfig({ SKYWARD_MARKETPLACE_PORT: '0', ...env });
  const clock = manualClock(Date.now()); // near the wall clock, so tokens made by other processes fit
  const logged = [];
  const marketSettings = { ...loadMarketplaceSettings(test.env), demoData: false, settleIntervalSeconds: 0, ...settings };
  const module = { ...marketplaceModule, createService: (context) => marketplaceModule.createService(context, marketSettings) };
  const host = await startServices({
    config: test.config,
    entries: [{ name: 'marketplace', port: 0, module }],
    clock,
    log: (line) => logged.push(line),
  });
  const url = host.urls.marketplace;
  const service = host.services.marketplace;
  const tokens = host.context.tokens;

  const market = {
    url,
    clock,
    tokens,
    storage: host.context.storage,
    settings: marketSettings,
    // The lines the services logged.
    logged,
    env: test.env,
    // Runs the settlement sweep once.
    settleDue: () => service.marketplace.auctions.settleDue(),
    marketplace: service.marketplace,
    // A token for user NAME (subject "u-NAME").
    tokenFor: (name) => tokens.issuer.issue({ subject: `u-${name}`, username: name }).token,
    // Posts a document; resolves to { status, body }.
    async post(token, query, headers = {}) {
      const response = await fetch(`${url}/graphql`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: token } : {}), ...headers },
        body: JSON.stringify({ query }),
      });
      const text = await response.text();
      let body;
      try {
        body = JSON.parse(text);
      } catch {
        body = text;
      }
      return { status: response.status, body };
    },
    // Posts a document and returns its data, failing on any error.
    async data(token, query) {
      const { status, body } = await market.post(token, query);
      if (status !== 200 || body.errors) throw new Error(`${query} -> ${status} ${JSON.stringify(body)}`);
      return body.data;
    },
    // The first error's code of a document that must fail.
    async errorCode(token, query) {
      const { body } = await market.post(token, query);
      if (!body.errors) throw new Error(`${query} unexpectedly succeeded: ${JSON.stringify(body)}`);
      return body.errors[0].extensions?.code ?? body.errors[0].message;
    },
    async close() {
      await host.close();
      await test.cleanup();
    },
  };
  return market;
}

// A signed-in player with helpers for the operations the tests use most.
export function player(market, name) {
  // A fresh token for every call, as the clock the test moves would expire an old one.
  const data = (query) => market.data(market.tokenFor(name), query);
  return {
    name,
    id: `u-${name}`,
    get token() {
      return market.tokenFor(name);
    },
    data,
    async profile() {
      return (await data('{ getMyProfile { id balance activeBids activeBidAmount buyCount buyAmount soldCount soldAmount postedAuctionsCount } }')).getMyProfile;
    },
    async setItems(counts) {
      const deltas = Object.entries(counts).map(([itemId, count]) => `{itemId: "${itemId}", itemCount: ${count}}`);
      return (await data(`mutation { pushInventory(gameId: "${gameId}", inventoryDelta: [${deltas.join(', ')}]) }`)).pushInventory;
    },
    async count(itemId) {
      const page = await data(`{ getMyInventorybyGame(gameId: "${gameId}", limit: 100) { inventory { itemCount gameItem { itemId } } } }`);
      return page.getMyInventorybyGame.inventory.find((entry) => entry.gameItem.itemId === itemId)?.itemCount ?? 0;
    },
    async sell({ itemId = wood, quantity = 1, bid = 1, buyout = 2, days = 1 } = {}) {
      const answer = await data(
        `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${itemId}", auctionDuration: ${days}, ` +
          `bid: ${bid}, buyout: ${buyout}, quantity: ${quantity}}) { id bid buyout quantity expiration sellerProfile { id } } }`,
      );
      return answer.createAuction;
    },
    async bid(auctionId, amount) {
      return (await data(`mutation { bid(auctionId: "${auctionId}", bid: ${amount}) }`)).bid;
    },
    async buyout(auctionId) {
      return (await data(`mutation { buyout(auctionId: "${auctionId}") }`)).buyout;
    },
    async cancel(auctionId) {
      return (await data(`mutation { cancelAuction(auctionId: "${auctionId}") }`)).cancelAuction;
    },
    async logs() {
      const answer = await data(
        '{ getMyLogs(limit: 100) { logs { action fee profit timestamp buyer { name } auctionItem { bid buyout quantity sellerProfile { name } highBidderProfile { name } } } } }',
      );
      return answer.getMyLogs.logs;
    },
  };
}
