// On PostgreSQL, bids, buyouts and new lots run as server-side functions (a buyout in one statement with
// the token's revocation check); with the setting serverFunctions off they run as the service's own
// transactions. Both ways must keep the same rules:
//   - one sequence of operations (with the refusals: own lot, short balance, lot gone, lot cancelled,
//     lot expired, unknown lot, revoked token, unknown item, too few units) sent to a marketplace of
//     each kind gives the same answers and leaves the same rows, the sale summaries' prices included;
//   - a sale waits for its day's summary row when another transaction holds it, so no sale is lost;
//   - sales of one item on one day on two connections each lock a shard of their own, so neither
//     waits for the other.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, test } from 'node:test';
import pg from 'pg';
import { ulid } from '../../common/ids.js';
import { decodePrices, encodePrices, saleDayShards } from '../../marketplace/PriceHistory.js';
import { gameId, iron, player, startMarket, wood } from '../support/marketHarness.js';
import { storedSaleDays } from '../support/saleDays.js';
import { usingPostgres } from '../support/testConfig.js';

const skip = !usingPostgres && 'server-side functions are made on PostgreSQL only';
const day = 24 * 3600 * 1000;
const start = Date.UTC(2026, 11, 20, 9);

const kinds = { oneCall: {}, general: { serverFunctions: false } };
const markets = {};
before(async () => {
  if (skip) return;
  for (const [kind, settings] of Object.entries(kinds)) markets[kind] = await startMarket({ settings });
});
after(async () => {
  for (const market of Object.values(markets)) await market.close();
});

// Sends the same steps to one marketplace and returns what it answered, with its lots' ids and its
// address written as labels, and the lots by label.
async function runSteps(market, steps) {
  const lots = new Map();
  const labels = new Map();
  const normal = (value) => {
    let text = JSON.stringify(value).replaceAll(market.url, 'URL');
    for (const [id, label] of labels) text = text.replaceAll(id, label);
    return JSON.parse(text);
  };
  const context = {
    market,
    player: (name) => player(market, name),
    lot: (label) => lots.get(label),
    label(label, id) {
      lots.set(label, id);
      labels.set(id, label);
    },
    async sell(label, name, lot) {
      const made = await player(market, name).sell(lot);
      context.label(label, made.id);
      return made;
    },
    post: (name, query) => market.post(market.tokenFor(name), query),
  };
  const answers = [];
  market.clock.set(start);
  for (const [what, step] of steps) answers.push([what, normal(await step(context))]);
  return { answers, labels };
}

// Every row a change may touch, ordered, with lot ids as labels and log entries without their ids
// (whose random digits differ from run to run): their order by id is the order of the list.
async function storedState(market, labels) {
  const label = (id) => labels.get(id) ?? id;
  return market.storage.read(async (tx) => ({
    players: await tx.all('SELECT * FROM market_players ORDER BY id'),
    inventory: await tx.all('SELECT * FROM market_inventory ORDER BY player_id, item_id'),
    lots: (await tx.all('SELECT * FROM market_auctions ORDER BY created_at, id')).map((row) => ({ ...row, id: label(row.id) })),
    logs: (await tx.all('SELECT * FROM market_logs ORDER BY player_id, id')).map(({ id, ...row }) => ({ ...row, auction_id: label(row.auction_id) })),
    sales: (await tx.all('SELECT * FROM market_sales ORDER BY sold_at, auction_id')).map((row) => ({ ...row, auction_id: label(row.auction_id) })),
    days: await storedSaleDays(tx),
  }));
}

// The Sell tab's own document (every field of the lot), with its arguments written in as the game does.
const sellTabDocument = (args) =>
  fs
    .readFileSync(new URL('../../../content/graphql/createAuction.graphql', import.meta.url), 'utf8')
    .replace(/\{(\s*)createAuction \{/, `{$1createAuction(newAuction: {gameId: "${gameId}", ${args}}) {`);

const buyoutText = (id) => `mutation { buyout(auctionId: "${id}") }`;
const setBalance = (market, name, cents) =>
  market.storage.transaction((tx) => tx.run('UPDATE market_players SET balance = ? WHERE id = ?', [cents, `u-${name}`]));

test('buyouts and new lots answer and store the same whether the database runs them or the service does', { skip }, async () => {
  const buy = (name, label) => (c) => c.post(name, buyoutText(c.lot(label)));
  const later = (ms) => (c) => {
    c.market.clock.advance(ms);
    return null;
  };
  // [what, step(context) -> what to compare]
  const steps = [
    ['the seller holds wood and iron', (c) => c.player('ana').setItems({ [wood]: 40, [iron]: 5 })],
    ['the others are players', async (c) => Promise.all(['ben', 'cy', 'dee'].map((name) => c.player(name).profile()))],
    ['dee is short of money', async (c) => (await setBalance(c.market, 'dee', 150), null)],
    ['a lot of 3 at 4 a unit', (c) => c.sell('L1', 'ana', { quantity: 3, bid: 1, buyout: 4 })],
    ['a lot of 3 at 4.00 for the lot', (c) => c.sell('L2', 'ana', { quantity: 3, bid: 1, buyout: 1.3333 })],
    ['an iron lot', (c) => c.sell('L3', 'ana', { itemId: iron, quantity: 1, bid: 1, buyout: 5 })],
    ['a lot at 4 a unit again', (c) => c.sell('L4', 'ana', { quantity: 1, bid: 1, buyout: 4 })],
    ['a lot at 1.95 a unit (a fee of 0.195)', (c) => c.sell('L5', 'ana', { quantity: 2, bid: 1, buyout: 1.95 })],
    ['a one-day lot', (c) => c.sell('L6', 'ana', { quantity: 1, bid: 1, buyout: 9, days: 1 })],
    ['a lot cy bids on', (c) => c.sell('L7', 'ana', { quantity: 2, bid: 1, buyout: 3, days: 7 })],
    ['a lot cy bids on and buys', (c) => c.sell('L8', 'ana', { quantity: 1, bid: 1, buyout: 8, days: 7 })],
    [
      'the Sell tab’s document: the lot with every field',
      async (c) => {
        const answer = await c.post('ana', sellTabDocument(`itemId: "${wood}", auctionDuration: 3, bid: 1.5, buyout: 2.5, quantity: 2`));
        c.label('L11', answer.body.data.createAuction.id);
        return answer;
      },
    ],
    ['a lot for a newcomer (a fee of 0.305)', (c) => c.sell('L9', 'ana', { quantity: 1, bid: 1, buyout: 6.1, days: 7 })],
    ['an item of no game', (c) => c.post('ana', `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "01NOTANITEM000000000000000", auctionDuration: 1, bid: 1, buyout: 2, quantity: 1}) { id } }`)],
    ['more units than held', (c) => c.post('ana', `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${iron}", auctionDuration: 1, bid: 1, buyout: 2, quantity: 5}) { id } }`)],
    ['ben buys L1', buy('ben', 'L1')],
    ['ben buys L1 again: gone', buy('ben', 'L1')],
    ['ana buys her own lot', buy('ana', 'L2')],
    ['dee cannot pay', buy('dee', 'L3')],
    ['an unknown lot', (c) => c.post('ben', buyoutText('01NOSUCHLOT000000000000000'))],
    ['cy bids on L7', (c) => c.post('cy', `mutation { bid(auctionId: "${c.lot('L7')}", bid: 2.5) }`)],
    ['ben buys L7 over cy’s bid', buy('ben', 'L7')],
    ['cy bids on L8', (c) => c.post('cy', `mutation { bid(auctionId: "${c.lot('L8')}", bid: 7) }`)],
    ['dee cannot pay L8 with her own money', buy('dee', 'L8')],
    ['cy buys L8, her bid counting', buy('cy', 'L8')],
    ['ben buys L2 (1.333... a unit)', buy('ben', 'L2')],
    ['cy buys L4 (4 a unit again)', buy('cy', 'L4')],
    ['ben buys L5 (1.95 a unit)', buy('ben', 'L5')],
    ['ana cancels L3', (c) => c.post('ana', `mutation { cancelAuction(auctionId: "${c.lot('L3')}") }`)],
    ['ben buys the cancelled L3', buy('ben', 'L3')],
    [
      'a revoked token buys and sells nothing',
      async (c) => {
        const { token, claims } = c.market.tokens.issuer.issue({ subject: 'u-ben', username: 'ben' });
        await c.market.tokens.revocations.revokeToken(claims.jti, claims.exp);
        const sell = `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 1, bid: 1, buyout: 2, quantity: 1}) { id } }`;
        return [await c.market.post(token, buyoutText(c.lot('L9'))), await c.market.post(token, sell)];
      },
    ],
    ['a newcomer buys L9', buy('eve', 'L9')],
    ['a day later', later(day + 1000)],
    ['ben buys the expired L6: it settles', buy('ben', 'L6')],
    ['a lot on the next day', (c) => c.sell('L10', 'ana', { quantity: 4, bid: 0.25, buyout: 0.5 })],
    ['cy buys it', buy('cy', 'L10')],
    ['ana’s log', (c) => c.player('ana').logs()],
    ['ben’s log', (c) => c.player('ben').logs()],
    ['cy’s profile', (c) => c.player('cy').profile()],
    ['the wood price history', (c) => c.player('ben').data(`{ getPriceHistory(itemId: "${wood}", days: 3) { sales units lowest median highest buckets { day sales units lowest median highest } } }`)],
  ];
  assert.deepEqual(Object.values(markets).map((market) => market.marketplace.auctions.rules.serverFunctions), [true, false], 'one of each kind');
  const runs = {};
  for (const [kind, market] of Object.entries(markets)) runs[kind] = await runSteps(market, steps);
  assert.deepEqual(runs.oneCall.answers, runs.general.answers);
  const [oneCall, general] = await Promise.all(Object.keys(kinds).map((kind) => storedState(markets[kind], runs[kind].labels)));
  for (const table of Object.keys(general)) assert.deepEqual(oneCall[table], general[table], table);
  // The sequence did what it says: a few answers that must hold on either path.
  const answer = Object.fromEntries(runs.general.answers);
  assert.deepEqual(answer['ben buys L1'], { status: 200, body: { data: { buyout: true } } });
  assert.deepEqual(answer['ben buys L1 again: gone'], { status: 200, body: { data: { buyout: false } } });
  assert.deepEqual(answer['a revoked token buys and sells nothing'].map((reply) => reply.status), [401, 401]);
  assert.equal(answer['more units than held'].body.errors[0].extensions.code, 'REFUSED');
  assert.equal(answer['an item of no game'].body.errors[0].extensions.code, 'BAD_USER_INPUT');
  const posted = answer['the Sell tab’s document: the lot with every field'].body.data.createAuction;
  assert.deepEqual([posted.id, posted.bid, posted.buyout, posted.quantity, posted.gameItem.itemName, posted.highBidderProfile], ['L11', 3, 5, 2, 'Wood', null]);
  assert.equal(posted.sellerProfile.postedAuctionsCount, 9, 'L1 to L8, then this one');
  // Unit prices in cents, sorted, with their counts: L2, L5, L7, L1 and L4, L9, L8 on the first day, L10 on the next.
  const entries = (pairs) => pairs.map(([unit, count]) => ({ unit, count }));
  assert.deepEqual(
    general.days.map((row) => row.prices),
    [entries([[400 / 3, 1], [195, 1], [300, 1], [400, 2], [610, 1], [800, 1]]), entries([[50, 1]])],
  );
});

// A connection of the test's own to the market's database.
async function connect(market) {
  const client = new pg.Client({ connectionString: market.env.DATABASE_URL });
  await client.connect();
  await client.query(`SET search_path TO "${market.env.SKYWARD_DATABASE_SCHEMA}"`);
  return client;
}

// Holds every shard of the item's day of sales locked from a connection of the test's own, as
// transactions recording other sales would. Resolves to { waited() (whether a statement waits for
// it), record(unit) (a sale into shard 0), release() }.
async function holdDay(market, itemId, dayStart) {
  const client = await connect(market);
  await client.query('BEGIN');
  await client.query(
    `INSERT INTO market_sale_days (item_id, day, shard, sales, units, prices)
     SELECT $1, $2, shard, 0, 0, ''::BYTEA FROM generate_series(0, $3 - 1) shard ON CONFLICT DO NOTHING`,
    [itemId, dayStart, saleDayShards],
  );
  const { rows } = await client.query('SELECT prices FROM market_sale_days WHERE item_id = $1 AND day = $2 ORDER BY shard FOR UPDATE', [itemId, dayStart]);
  return {
    async waited() {
      const blocked = await client.query('SELECT 1 FROM pg_locks WHERE NOT granted AND pg_backend_pid() = ANY (pg_blocking_pids(pid))');
      return blocked.rows.length > 0;
    },
    async record(unit) {
      const prices = [...decodePrices(rows[0].prices), { unit, count: 1 }].sort((a, b) => a.unit - b.unit);
      await client.query('UPDATE market_sale_days SET sales = sales + 1, units = units + 1, prices = $1 WHERE item_id = $2 AND day = $3 AND shard = 0', [
        encodePrices(prices),
        itemId,
        dayStart,
      ]);
    },
    async release() {
      await client.query('COMMIT');
      await client.end();
    },
  };
}

test('a buyout waits for its day of sales held by another sale, and both sales count', { skip }, async () => {
  for (const [kind, market] of Object.entries(markets)) {
    market.clock.set(start + 10 * day);
    const dayStart = Math.floor(market.clock.now() / day) * day;
    const seller = player(market, `day-seller-${kind}`);
    const buyer = player(market, `day-buyer-${kind}`);
    await seller.setItems({ [iron]: 2 });
    await buyer.profile();
    const first = await seller.sell({ itemId: iron, quantity: 1, bid: 1, buyout: 5 });
    const second = await seller.sell({ itemId: iron, quantity: 1, bid: 1, buyout: 7 });
    assert.equal(await buyer.buyout(first.id), true, kind);
    const other = await holdDay(market, iron, dayStart);
    let bought;
    try {
      bought = buyer.buyout(second.id);
      while (!(await other.waited())) await new Promise((resolve) => setTimeout(resolve, 5));
      await other.record(300); // cents a unit
    } finally {
      await other.release();
    }
    assert.equal(await bought, true, kind);
    const row = (await market.storage.read(storedSaleDays)).find((days) => days.item_id === iron && days.day === dayStart);
    assert.deepEqual(
      { sales: row.sales, units: row.units, prices: row.prices },
      { sales: 3, units: 3, prices: [300, 500, 700].map((unit) => ({ unit, count: 1 })) },
      `${kind}: every sale of the day is in its prices`,
    );
  }
});

test('two sales of one item on one day on two connections wait for neither, and both count', { skip }, async () => {
  const market = markets.oneCall;
  market.clock.set(start + 20 * day);
  const now = market.clock.now();
  const pairs = ['a', 'b'].map((name) => ({ seller: player(market, `shard-seller-${name}`), buyer: player(market, `shard-buyer-${name}`) }));
  const lots = [];
  for (const [i, { seller, buyer }] of pairs.entries()) {
    await seller.setItems({ [iron]: 1 });
    await buyer.profile();
    lots.push(await seller.sell({ itemId: iron, quantity: 1, bid: 1, buyout: 5 + i }));
  }
  // Two connections whose sales go to two different shards of the day.
  const shardOf = async (client) => (await client.query('SELECT pg_backend_pid() % $1 AS shard', [saleDayShards])).rows[0].shard;
  const clients = [await connect(market)];
  while (clients.length < 2) {
    const client = await connect(market);
    if ((await shardOf(client)) !== (await shardOf(clients[0]))) clients.push(client);
    else await client.end();
  }
  const buyout = async (client, i) => {
    const { rows } = await client.query('SELECT market_buyout($1, $2, $3, false, $4, $5) AS outcome', [
      lots[i].id,
      pairs[i].buyer.id,
      now,
      market.marketplace.auctions.rules.feeRate,
      [ulid(now), ulid(now), ulid(now)],
    ]);
    return rows[0].outcome;
  };
  try {
    for (const client of clients) await client.query("BEGIN; SET LOCAL lock_timeout = '2s'");
    assert.equal(await buyout(clients[0], 0), 'accepted');
    // The first sale's transaction is still open, holding its shard of the day.
    assert.equal(await buyout(clients[1], 1), 'accepted', 'the second sale does not wait for the first');
    for (const client of clients) await client.query('COMMIT');
  } finally {
    for (const client of clients) await client.end();
  }
  const answer = await pairs[0].buyer.data(`{ getPriceHistory(itemId: "${iron}", days: 1) { sales units lowest median highest } }`);
  assert.deepEqual(answer.getPriceHistory, { sales: 2, units: 2, lowest: 5, median: 5.5, highest: 6 });
});
