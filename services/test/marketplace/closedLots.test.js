// A bid or a buyout of a lot that is closed (sold, cancelled, won) or that does not exist is refused,
// and on PostgreSQL it is refused without taking the lot's row lock: the row is left exactly as it was
// (a lock writes the locking transaction into the row, and that transaction's end changes the count
// every server process keeps its pages of lots by).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { player, startMarket, wood } from '../support/marketHarness.js';
import { usingPostgres } from '../support/testConfig.js';

let market;
before(async () => {
  market = await startMarket();
});
after(async () => {
  await market.close();
});

// The row's version and lock marks (PostgreSQL), or null where there are none (SQLite) or no row.
const rowMarks = async (id) =>
  usingPostgres
    ? ((await market.storage.read((tx) => tx.get('SELECT xmin::text AS xmin, xmax::text AS xmax FROM market_auctions WHERE id = ?', [id]))) ?? null)
    : null;

// [what, makes the lot and closes it (or not) and resolves to its id]
const closedLots = [
  [
    'a lot sold',
    async (seller, buyer) => {
      const lot = await seller.sell();
      assert.equal(await buyer.buyout(lot.id), true);
      return lot.id;
    },
  ],
  [
    'a lot cancelled',
    async (seller) => {
      const lot = await seller.sell();
      assert.equal(await seller.cancel(lot.id), true);
      return lot.id;
    },
  ],
  [
    'a lot won',
    async (seller, buyer) => {
      const lot = await seller.sell({ days: 1 });
      assert.equal(await buyer.bid(lot.id, 1.5), true);
      market.clock.advance(24 * 3600 * 1000);
      assert.equal(await market.settleDue(), 1);
      return lot.id;
    },
  ],
  ['a lot that does not exist', async () => '01JZZZZZZZZZZZZZZZZZZZZZZZ'],
];

for (const [what, closedLot] of closedLots) {
  test(`a bid and a buyout of ${what} are refused and leave its row as it was`, async () => {
    const name = what.replaceAll(' ', '-');
    const seller = player(market, `${name}-seller`);
    const buyer = player(market, `${name}-buyer`);
    const late = player(market, `${name}-late`);
    await seller.setItems({ [wood]: 5 });
    await late.profile(); // a player already, so the requests below take the shortest way
    const id = await closedLot(seller, buyer);
    const before = await rowMarks(id);
    assert.equal(await late.bid(id, 1.9), false, 'bid');
    assert.equal(await late.buyout(id), false, 'buyout');
    assert.deepEqual(await rowMarks(id), before, 'the row (version and lock)');
  });
}
