// The price history of an item: daily buckets of its settled sales over the last days, with the
// lowest, median and highest unit price and the units sold (SQLite, or PostgreSQL with DATABASE_URL).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openStorage } from '../../common/storage/Storage.js';
import { marketplaceMigrations } from '../../marketplace/migrations.js';
import { buildSaleDays, encodePrices, priceHistory } from '../../marketplace/PriceHistory.js';
import { gameId, player, startMarket } from '../support/marketHarness.js';
import { storedSaleDays } from '../support/saleDays.js';
import { testConfig } from '../support/testConfig.js';

const day = 24 * 3600 * 1000;
const items = {
  engine: '01GR2BHBBSG7N0DTVY24N63CWY',
  oil: '01GR2B8V6VVKA619AW46YNZFF2',
  heli: '01GR2B9X4VJ1JQ8DXN7FEV8VHP',
  gas: '01GR2BCW2BDXHPPP8HXVKSKHES',
  parts: '01GR2BJK2GBF421GG9BQJQYD03',
  shield: '01GR2BNTHA1C414H3NRDZTDX98',
  ammo: '01GR2B6MV038ZNDPR50KCMT90F',
};

let market;
let seller;
let buyer;
let rivals;
let today; // noon (UTC) of the day the tests look back from
before(async () => {
  market = await startMarket();
  today = Math.floor(market.clock.now() / day) * day + day / 2;
  seller = player(market, 'historian');
  buyer = player(market, 'collector');
  rivals = ['a', 'b', 'c', 'd'].map((name) => ({ seller: player(market, `seller-${name}`), buyer: player(market, `buyer-${name}`) }));
  await seller.setItems(Object.fromEntries(Object.values(items).map((id) => [id, 1000])));
  await buyer.profile();
  for (const { seller: other } of rivals) await other.setItems({ [items.shield]: 100 });
  for (const someone of [buyer, ...rivals.map((pair) => pair.buyer)]) {
    await someone.profile();
    await market.storage.transaction((tx) => tx.run('UPDATE market_players SET balance = ? WHERE id = ?', [100_000_00, someone.id]));
  }
});
after(() => market.close());

// A lot of `quantity` units bought out at `unit` a unit, `daysAgo` days before today (hour offset in hours).
async function sale(itemId, { daysAgo, quantity = 1, unit, hour = 0 }) {
  market.clock.set(today - daysAgo * day + hour * 3600 * 1000);
  const lot = await seller.sell({ itemId, quantity, bid: unit / 2, buyout: unit });
  assert.equal(await buyer.buyout(lot.id), true);
}

async function history(itemId, days) {
  market.clock.set(today);
  const args = days === undefined ? '' : `, days: ${days}`;
  const data = await buyer.data(
    `{ getPriceHistory(itemId: "${itemId}"${args}) { itemId days from sales units lowest median highest
         buckets { day sales units lowest median highest } } }`,
  );
  return data.getPriceHistory;
}

const isoDay = (ms) => new Date(ms).toISOString().slice(0, 10);

test('each day of the window is one bucket: lowest, median, highest unit price and units; days without sales are empty', async () => {
  await sale(items.engine, { daysAgo: 2, quantity: 4, unit: 2.5 }); // lot 10.00
  await sale(items.engine, { daysAgo: 2, quantity: 1, unit: 4, hour: 1 });
  await sale(items.engine, { daysAgo: 2, quantity: 2, unit: 3, hour: 2 });
  await sale(items.engine, { daysAgo: 0, quantity: 5, unit: 1 });
  await sale(items.engine, { daysAgo: 0, quantity: 1, unit: 2, hour: 1 });
  const answer = await history(items.engine);
  assert.equal(answer.days, 30);
  assert.equal(answer.buckets.length, 30);
  assert.equal(answer.from, isoDay(today - 29 * day));
  assert.deepEqual(
    answer.buckets.map((bucket) => bucket.day),
    Array.from({ length: 30 }, (_, i) => isoDay(today - (29 - i) * day)),
    'oldest first, one per UTC day, today last',
  );
  const cases = [
    { daysAgo: 2, expected: { sales: 3, units: 7, lowest: 2.5, median: 3, highest: 4 } },
    { daysAgo: 1, expected: { sales: 0, units: 0, lowest: null, median: null, highest: null } },
    { daysAgo: 0, expected: { sales: 2, units: 6, lowest: 1, median: 1.5, highest: 2 } },
    { daysAgo: 29, expected: { sales: 0, units: 0, lowest: null, median: null, highest: null } },
  ];
  for (const { daysAgo, expected } of cases) {
    const bucket = answer.buckets[29 - daysAgo];
    assert.deepEqual({ ...bucket, day: undefined }, { ...expected, day: undefined }, `${daysAgo} days ago`);
  }
  assert.deepEqual(
    { sales: answer.sales, units: answer.units, lowest: answer.lowest, median: answer.median, highest: answer.highest },
    { sales: 5, units: 13, lowest: 1, median: 2.5, highest: 4 },
    'the window as a whole: median of 1, 2, 2.5, 3, 4',
  );
});

test('a lot won at its bid counts at the bid; medians of an even count are the mean of the middle two, to the hundredth', async () => {
  market.clock.set(today - 3 * day);
  const lot = await seller.sell({ itemId: items.oil, quantity: 3, bid: 1, buyout: 10, days: 1 });
  assert.equal(await buyer.bid(lot.id, 4), true); // 4.00 for the lot of 3: 1.333... a unit
  market.clock.set(today - 2 * day + 1000);
  assert.ok((await market.settleDue()) >= 1);
  await sale(items.oil, { daysAgo: 2, quantity: 1, unit: 2, hour: 1 });
  const answer = await history(items.oil);
  const bucket = answer.buckets[29 - 2];
  assert.deepEqual({ sales: bucket.sales, units: bucket.units, lowest: bucket.lowest, median: bucket.median, highest: bucket.highest }, {
    sales: 2,
    units: 4,
    lowest: 1.33,
    median: 1.67,
    highest: 2,
  });
});

test('sales before the window, of other items, and lots still open or returned unsold are left out', async () => {
  await sale(items.heli, { daysAgo: 30, unit: 50 }); // one day before a 30-day window
  await sale(items.gas, { daysAgo: 1, unit: 7 });
  market.clock.set(today - day);
  await seller.sell({ itemId: items.heli, quantity: 1, bid: 1, buyout: 9 }); // stays open
  const cancelled = await seller.sell({ itemId: items.heli, quantity: 1, bid: 1, buyout: 9 });
  assert.equal(await seller.cancel(cancelled.id), true);
  const answer = await history(items.heli);
  assert.equal(answer.sales, 0);
  assert.equal(answer.median, null);
  assert.ok(answer.buckets.every((bucket) => bucket.sales === 0 && bucket.units === 0 && bucket.median === null));
  const shorter = await history(items.gas, 1);
  assert.deepEqual([shorter.days, shorter.buckets.length, shorter.sales], [1, 1, 0], 'yesterday is outside a one-day window');
  assert.equal((await history(items.gas, 2)).buckets[0].median, 7);
});

test('the window is capped at 30 days; bad arguments are refused', async () => {
  const cases = [
    { args: `itemId: "${items.parts}", days: 31`, code: 'BAD_USER_INPUT' },
    { args: `itemId: "${items.parts}", days: 0`, code: 'BAD_USER_INPUT' },
    { args: `itemId: "${items.parts}", days: 100000`, code: 'BAD_USER_INPUT' },
    { args: 'itemId: "01NOSUCHITEM0000000000000"', code: 'BAD_USER_INPUT' },
    { args: `itemId: "x' OR 1=1 --"`, code: 'BAD_USER_INPUT' },
    { args: `itemId: "${gameId}"`, code: 'BAD_USER_INPUT' },
  ];
  for (const { args, code } of cases) {
    assert.equal(await market.errorCode(buyer.token, `{ getPriceHistory(${args}) { days } }`), code, args);
  }
  assert.equal((await market.post(null, `{ getPriceHistory(itemId: "${items.parts}") { days } }`)).status, 401);
  assert.equal((await history(items.parts, 30)).buckets.length, 30);
});

test('lots of one item bought out at once by several buyers all count on their day, as a fresh summing up of the sales finds', async () => {
  market.clock.set(today);
  const units = [5, 1, 9, 3, 7, 2, 8, 4, 6, 10, 11, 12];
  // Four sellers and four buyers, so the purchases wait for no common player.
  const lots = [];
  for (const [i, unit] of units.entries()) {
    lots.push({ pair: rivals[i % rivals.length], lot: await rivals[i % rivals.length].seller.sell({ itemId: items.shield, quantity: 2, bid: 0.5, buyout: unit }) });
  }
  const bought = await Promise.all(lots.map(({ pair, lot }) => pair.buyer.buyout(lot.id)));
  assert.deepEqual(bought, units.map(() => true));
  const answer = await history(items.shield);
  assert.deepEqual(
    { sales: answer.sales, units: answer.units, lowest: answer.lowest, median: answer.median, highest: answer.highest },
    { sales: 12, units: 24, lowest: 1, median: 6.5, highest: 12 },
  );
  const kept = await market.storage.read(storedSaleDays);
  await market.storage.transaction(buildSaleDays);
  assert.deepEqual(await market.storage.read(storedSaleDays), kept, 'the days kept sale by sale are those made from the sales');
  assert.deepEqual(await history(items.shield), answer);
});

test('a database whose sales were stored before the day summaries gets them from its sales when it is opened', async () => {
  const now = Date.UTC(2026, 5, 15, 12);
  const test = testConfig();
  const older = marketplaceMigrations.slice(0, marketplaceMigrations.findIndex((migration) => migration.id === 'marketplace/004-sale-days'));
  let storage = await openStorage(test.config, { migrations: older, clock: { now: () => now } });
  // Lot price (cents), units and day: three sales today, one yesterday and one before the window.
  const sales = [
    { price: 1000, quantity: 4, daysAgo: 0 },
    { price: 300, quantity: 1, daysAgo: 0 },
    { price: 700, quantity: 2, daysAgo: 0 },
    { price: 900, quantity: 3, daysAgo: 1 },
    { price: 100, quantity: 1, daysAgo: 30 },
  ];
  try {
    await storage.transaction(async (tx) => {
      await tx.run(
        `INSERT INTO market_players (id, username, screen_name, name, title, titles, role, balance, created_at)
         VALUES ('old-seller', 'old-seller', 'old-seller', 'old', '', '[]', 'player', 0, ?)`,
        [now],
      );
      for (const [i, { price, quantity, daysAgo }] of sales.entries()) {
        const at = now - daysAgo * day - i * 60_000;
        await tx.run(
          `INSERT INTO market_auctions (id, game_id, item_id, seller_id, quantity, bid, buyout, status, created_at, expires_at, closed_at)
           VALUES (?, ?, ?, 'old-seller', ?, 1, ?, 'sold', ?, ?, ?)`,
          [`old-${i}`, gameId, items.gas, quantity, price, at, at, at],
        );
        await tx.run('INSERT INTO market_sales (auction_id, item_id, sold_at, price, quantity) VALUES (?, ?, ?, ?, ?)', [
          `old-${i}`,
          items.gas,
          at,
          price,
          quantity,
        ]);
      }
    });
    await storage.close();
    storage = await openStorage(test.config, { migrations: marketplaceMigrations, clock: { now: () => now } });
    const answer = await storage.read((tx) => priceHistory(tx, items.gas, { now }));
    const cases = [
      { daysAgo: 0, expected: { sales: 3, units: 7, lowest: 2.5, median: 3, highest: 3.5 } },
      { daysAgo: 1, expected: { sales: 1, units: 3, lowest: 3, median: 3, highest: 3 } },
      { daysAgo: 2, expected: { sales: 0, units: 0, lowest: null, median: null, highest: null } },
    ];
    for (const { daysAgo, expected } of cases) {
      const { day: _, ...bucket } = answer.buckets[29 - daysAgo];
      assert.deepEqual(bucket, expected, `${daysAgo} days ago`);
    }
    assert.deepEqual([answer.sales, answer.units, answer.median], [4, 10, 3]);
  } finally {
    await storage.close();
    await test.cleanup();
  }
});

test('sales at one price count once each, within a day and across days, and the window median is of all the sales', async () => {
  // Unit prices: yesterday 2, 2, 2, 5 (and a lot of 3 units at 10.00 for the lot: 3.333... a unit,
  // twice); today 2, 5, 5. The window sorted: 2 2 2 2 3.33 3.33 5 5 5, median 3.33, though the days'
  // medians are 2.67 and 5.
  const cases = [
    { daysAgo: 1, quantity: 1, unit: 2 },
    { daysAgo: 1, quantity: 1, unit: 2 },
    { daysAgo: 1, quantity: 1, unit: 5 },
    { daysAgo: 1, quantity: 1, unit: 2 },
    { daysAgo: 1, quantity: 3, unit: 10 / 3 },
    { daysAgo: 1, quantity: 3, unit: 10 / 3 },
    { daysAgo: 0, quantity: 1, unit: 5 },
    { daysAgo: 0, quantity: 1, unit: 2 },
    { daysAgo: 0, quantity: 1, unit: 5 },
  ];
  for (const [hour, { daysAgo, quantity, unit }] of cases.entries()) await sale(items.ammo, { daysAgo, quantity, unit, hour });
  const answer = await history(items.ammo);
  const figures = ({ sales, units, lowest, median, highest }) => ({ sales, units, lowest, median, highest });
  assert.deepEqual(figures(answer.buckets[28]), { sales: 6, units: 10, lowest: 2, median: 2.67, highest: 5 });
  assert.deepEqual(figures(answer.buckets[29]), { sales: 3, units: 3, lowest: 2, median: 5, highest: 5 });
  assert.deepEqual(figures(answer), { sales: 9, units: 13, lowest: 2, median: 3.33, highest: 5 });
  const days = (await market.storage.read(storedSaleDays)).filter((row) => row.item_id === items.ammo);
  assert.deepEqual(
    days.map((row) => row.prices.length),
    [3, 2],
    'one stored entry per distinct price of the day',
  );
});

test('days split into shards give the figures of all their sales sorted together', async () => {
  // A small fixed generator, so a failing round can be run again.
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
  const now = Date.UTC(2031, 0, 10, 12);
  const first = Math.floor(now / day) * day - 4 * day;
  // Cents a unit: few prices, so that the shards of a day share some.
  const pool = [50, 400 / 3, 195, 200, 200.5, 610, 1000];
  const cents = (unit) => Math.round(unit) / 100;
  const figures = (sold) => {
    const sorted = [...sold].sort((a, b) => a - b);
    const middle = (sorted[(sorted.length - 1) >> 1] + sorted[sorted.length >> 1]) / 2;
    return sold.length === 0
      ? { sales: 0, lowest: null, median: null, highest: null }
      : { sales: sold.length, lowest: cents(sorted[0]), median: cents(middle), highest: cents(sorted.at(-1)) };
  };
  const answered = ({ sales, lowest, median, highest }) => ({ sales, lowest, median, highest });
  try {
    for (let round = 0; round < 25; round++) {
      const days = []; // for each day of the 5-day window, the unit price of each of its sales
      await market.storage.transaction(async (tx) => {
        await tx.run('DELETE FROM market_sale_days WHERE item_id = ? AND day >= ?', [items.engine, first]);
        for (let d = 0; d < 5; d++) {
          const sold = [];
          const shards = Math.floor(random() * 17);
          for (let shard = 0; shard < shards; shard++) {
            const prices = pool.filter(() => random() < 0.4).map((unit) => ({ unit, count: 1 + Math.floor(random() * 3) }));
            if (prices.length === 0) continue;
            for (const { unit, count } of prices) sold.push(...Array(count).fill(unit));
            const sales = prices.reduce((sum, { count }) => sum + count, 0);
            await tx.run('INSERT INTO market_sale_days (item_id, day, shard, sales, units, prices) VALUES (?, ?, ?, ?, ?, ?)', [
              items.engine,
              first + d * day,
              shard,
              sales,
              sales,
              encodePrices(prices),
            ]);
          }
          days.push(sold);
        }
      });
      const answer = await market.storage.read((tx) => priceHistory(tx, items.engine, { days: 5, now }));
      assert.deepEqual(answer.buckets.map(answered), days.map(figures), `round ${round}: the days`);
      assert.deepEqual(answered(answer), figures(days.flat()), `round ${round}: the window`);
    }
  } finally {
    await market.storage.transaction((tx) => tx.run('DELETE FROM market_sale_days WHERE item_id = ? AND day >= ?', [items.engine, first]));
  }
});

test('a damaged day of sales is answered as an error, not a wrong or endless answer', async () => {
  const now = Date.UTC(2031, 1, 10, 12);
  const dayStart = Math.floor(now / day) * day;
  const entries = (pairs) => encodePrices(pairs.map(([unit, count]) => ({ unit, count })));
  const cases = [
    { name: 'cut short', prices: entries([[100, 1], [200, 1]]).subarray(0, 20) },
    { name: 'out of order', prices: entries([[300, 1], [200, 1], [400, 1]]) },
    { name: 'a price that is not a number', prices: entries([[100, 1], [Number.NaN, 1]]) },
  ];
  for (const { name, prices } of cases) {
    await market.storage.transaction((tx) =>
      tx.run('INSERT INTO market_sale_days (item_id, day, shard, sales, units, prices) VALUES (?, ?, 0, 2, 2, ?)', [items.oil, dayStart, prices]),
    );
    try {
      await assert.rejects(market.storage.read((tx) => priceHistory(tx, items.oil, { days: 1, now })), /stored damaged/, name);
    } finally {
      await market.storage.transaction((tx) => tx.run('DELETE FROM market_sale_days WHERE item_id = ? AND day = ?', [items.oil, dayStart]));
    }
  }
});
