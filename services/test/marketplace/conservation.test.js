// Many clients bid, buy out, cancel and sell at once while lots expire; afterwards every balance, held
// bid and item count adds up: nothing is created or lost.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { iron, player, startMarket, wood } from '../support/marketHarness.js';

let market;
before(async () => {
  market = await startMarket();
});
after(() => market.close());

// A small seeded generator, so the mix of operations is the same on every run.
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

async function ledger() {
  return market.storage.read(async (tx) => {
    const money = await tx.get(
      `SELECT (SELECT COALESCE(SUM(balance), 0) FROM market_players) AS balances,
              (SELECT COALESCE(SUM(bid), 0) FROM market_auctions WHERE status = 'open' AND high_bidder_id IS NOT NULL) AS held,
              (SELECT COALESCE(SUM(fee), 0) FROM market_auctions WHERE status IN ('sold', 'won')) AS fees,
              (SELECT COALESCE(SUM(fee), 0) FROM market_logs WHERE action IN ('Sold', 'Sold-Bid')) AS logged_fees`,
    );
    const items = await tx.all(
      `SELECT item_id, SUM(units) AS units FROM (
         SELECT item_id, item_count AS units FROM market_inventory
         UNION ALL SELECT item_id, quantity AS units FROM market_auctions WHERE status = 'open'
       ) AS holdings GROUP BY item_id ORDER BY item_id`,
    );
    return { money, items: Object.fromEntries(items.map((row) => [row.item_id, Number(row.units)])) };
  });
}

test('a randomised run of concurrent operations creates and loses nothing', async () => {
  const next = random(20261223);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const players = Array.from({ length: 12 }, (_, i) => player(market, `trader${i}`));
  for (const trader of players) await trader.setItems({ [wood]: 30, [iron]: 30 });
  const start = await ledger();
  const startMoney = start.money.balances;
  assert.equal(startMoney, 12 * 100 * 100);

  const lots = [];
  const outcomes = { true: 0, false: 0 };
  const operation = async () => {
    const who = pick(players);
    const roll = next();
    if (roll < 0.25 || lots.length === 0) {
      const lot = await who.sell({ itemId: pick([wood, iron]), quantity: 1 + Math.floor(next() * 4), bid: 0.5 + Math.floor(next() * 4), buyout: 5 + Math.floor(next() * 10), days: 1 });
      lots.push(lot);
      return;
    }
    const lot = pick(lots);
    let done;
    if (roll < 0.6) done = await who.bid(lot.id, Math.round((lot.bid + 0.25 + next() * lot.buyout) * 100) / 100);
    else if (roll < 0.8) done = await who.buyout(lot.id);
    else if (roll < 0.9) done = await pick(players.filter((p) => p.id === lot.sellerProfile.id)).cancel(lot.id);
    else {
      await market.settleDue(); // the sweep runs among the requests
      return;
    }
    outcomes[done]++;
  };
  for (let wave = 0; wave < 20; wave++) {
    market.clock.advance(5 * 3600 * 1000); // between waves, so lots expire while tokens stay fresh
    const results = await Promise.allSettled(Array.from({ length: 16 }, operation));
    const failures = results.filter((result) => result.status === 'rejected');
    // Selling more than one holds is refused with an error; nothing else may fail.
    for (const failure of failures) assert.match(String(failure.reason), /not enough units/);
    const midway = await ledger();
    assert.equal(midway.money.balances + midway.money.held + midway.money.fees, startMoney, `money adds up after wave ${wave}`);
    assert.deepEqual(midway.items, start.items, `items add up after wave ${wave}`);
  }
  assert.ok(outcomes.true > 20 && outcomes.false > 20, JSON.stringify(outcomes));

  market.clock.advance(31 * 24 * 3600 * 1000);
  while ((await market.settleDue()) > 0);
  const end = await ledger();
  assert.equal(end.money.held, 0, 'every lot settled');
  assert.equal(end.money.balances + end.money.fees, startMoney);
  assert.equal(end.money.fees, end.money.logged_fees, 'the log carries every fee');
  assert.deepEqual(end.items, start.items);

  let counted = 0;
  for (const trader of players) {
    const profile = await trader.profile();
    assert.ok(profile.balance >= 0);
    assert.equal(profile.activeBids, 0);
    counted += Math.round(profile.balance * 100);
  }
  assert.equal(counted, end.money.balances);
});
