// Starts the marketplace with the reward verification beside it and the ad network on its own port,
// in this process on free loopback ports, with a fresh data directory (and PostgreSQL schema when
// DATABASE_URL is set) and a clock the test moves. Gives helpers to ask for fills, watch them and post
// rewards.
import { manualClock } from '../../common/clock.js';
import { startServices } from '../../common/ServiceHost.js';
import * as adsModule from '../../ads/service.js';
import { loadAdNetworkSettings } from '../../ads/service.js';
import * as marketplaceModule from '../../marketplace/service.js';
import { loadMarketplaceSettings } from '../../marketplace/service.js';
import * as rewardsModule from '../../rewards/service.js';
import { loadRewardSettings } from '../../rewards/service.js';
import { testConfig } from '../support/testConfig.js';

export const rewardedUnit = 'ca-app-pub-7315904362218845/4720591836';

function withSettings(module, settings) {
  return { ...module, createService: (context) => module.createService(context, settings) };
}

export async function startAds({ env = {}, rewards = {} } = {}) {
  const test = testConfig({ SKYWARD_MARKETPLACE_PORT: '0', SKYWARD_ADS_PORT: '0', ...env });
  const clock = manualClock(Date.now());
  const logged = [];
  const host = await startServices({
    config: test.config,
    clock,
    log: (line) => logged.push(line),
    entries: [
      {
        name: 'marketplace',
        port: 0,
        group: 'market',
        module: withSettings(marketplaceModule, { ...loadMarketplaceSettings(test.env), demoData: false, settleIntervalSeconds: 0 }),
      },
      { name: 'rewards', port: 0, group: 'market', module: withSettings(rewardsModule, { ...loadRewardSettings(test.env), ...rewards }) },
      { name: 'ads', port: 0, group: 'ads', module: withSettings(adsModule, loadAdNetworkSettings(test.env)) },
    ],
  });
  const adsUrl = host.urls.ads;
  const marketUrl = host.urls.marketplace;
  const tokens = host.context.tokens;

  const read = async (response) => {
    const text = await response.text();
    try {
      return { status: response.status, body: text ? JSON.parse(text) : null };
    } catch {
      return { status: response.status, body: text };
    }
  };

  const services = {
    adsUrl,
    marketUrl,
    clock,
    logged,
    storage: host.context.storage,
    tokens,
    tokenFor: (id) => tokens.issuer.issue({ subject: id, username: id }).token,
    // A fill; `token` goes in the Authorization header (rewarded fills need the player's).
    async fill({ unit = rewardedUnit, format = 'rewarded', player = '', token } = {}) {
      const query = new URLSearchParams({ unit, format, player });
      return read(await fetch(`${adsUrl}/v1/fill?${query}`, { headers: token ? { Authorization: token } : {} }));
    },
    async event(fillId, event) {
      return read(await fetch(`${adsUrl}/v1/fills/${fillId}/${event}`, { method: 'POST' }));
    },
    async setMode(unit, mode) {
      return read(await fetch(`${adsUrl}/admin/units/${encodeURIComponent(unit)}`, { method: 'POST', body: JSON.stringify({ mode }) }));
    },
    // A rewarded view watched to its end by `player`: resolves to its ticket.
    async watch(player) {
      const { body } = await services.fill({ player, token: services.tokenFor(player) });
      await services.event(body.fill.id, 'shown');
      clock.advance(body.fill.seconds * 1000);
      return (await services.event(body.fill.id, 'completed')).body.ticket;
    },
    async reward({ token, ticket, body }) {
      const headers = { 'Content-Type': 'application/json' };
      if (token) headers.Authorization = token;
      if (ticket) headers['X-Ad-View-Ticket'] = ticket;
      return read(await fetch(`${marketUrl}/reward`, { method: 'POST', headers, body }));
    },
    // The player's balance; the profile request also makes the player on first sight.
    async balance(id) {
      const response = await fetch(`${marketUrl}/graphql`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: services.tokenFor(id) },
        body: JSON.stringify({ query: '{ getMyProfile { balance } }' }),
      });
      return (await read(response)).body.data.getMyProfile.balance;
    },
    async close() {
      await host.close();
      await test.cleanup();
    },
  };
  return services;
}
