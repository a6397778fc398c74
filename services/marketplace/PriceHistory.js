// Price history of one game item: for each UTC day of a recent window (at most 30 days, today
// included), the settled sales of that item (buyouts and won bids) as the lowest, median and highest
// price per unit, the units sold and the number of sales; and the same figures over the whole window.
// The answer has one bucket per day of the window, days without sales included (no prices, 0 units),
// so it never holds more than 30 buckets however many sales there were.
//
// Sales are kept in market_sales, one row per settled lot, written when the lot settles. Beside it,
// market_sale_days keeps, per item and UTC day with a sale, the day's sales, units and every unit
// price sold that day, sorted, each with how many sales were at that price. The summary is updated in
// the transaction that records the sale, so the query reads a bounded number of rows per day of the
// window however busy the item, and still gives exact medians.
//
// A day's summary is split into shards, one row each: a sale locks only the row of its own shard
// until its transaction ends, so sales of one item on one day on different connections do not queue
// for one row. On PostgreSQL a sale's shard is its connection's (the server process id modulo
// saleDayShards), so a connection, which runs one transaction at a time, never waits for itself;
// SQLite has a single writer and keeps every day in shard 0. The query merges a day's shards.
//
// A sale's unit price is the lot's price divided by its units. The median is that of the sales (each
// settled lot counts once): the middle unit price, or the mean of the two middle ones. Prices are
// rounded to the hundredth as every amount of the marketplace is.
import { badInput, wholeNumber } from './Arguments.js';

export const maxHistoryDays = 30;
export const dayMs = 24 * 3600 * 1000;
export const saleDayShards = 16;

// The SQL of the shard a sale made in the transaction goes to (a constant expression, no input).
export const saleDayShardSql = (dialect) => (dialect === 'postgres' ? `pg_backend_pid() % ${saleDayShards}` : '0');

// A day's prices: entries of 12 bytes, a unit price in cents (float64) and its number of sales
// (uint32), little-endian, in rising order of price.
const entryBytes = 12;

// A day's prices for reading: the unit prices and their counts as typed arrays, without an object
// per price (a busy item's window holds a hundred thousand).
function readPrices(blob) {
  const bytes = blob ? Buffer.from(blob.buffer, blob.byteOffset, blob.byteLength) : Buffer.alloc(0);
  if (bytes.length % entryBytes !== 0) throw new Error('a day of sales is stored damaged');
  const length = bytes.length / entryBytes;
  const units = new Float64Array(length);
  const counts = new Uint32Array(length);
  for (let i = 0; i < length; i++) {
    units[i] = bytes.readDoubleLE(i * entryBytes);
    counts[i] = bytes.readUInt32LE(i * entryBytes + 8);
  }
  return { units, counts };
}

export function decodePrices(blob) {
  const { units, counts } = readPrices(blob);
  return Array.from(units, (unit, i) => ({ unit, count: counts[i] }));
}

export function encodePrices(prices) {
  const bytes = Buffer.alloc(prices.length * entryBytes);
  prices.forEach(({ unit, count }, i) => {
    bytes.writeDoubleLE(unit, i * entryBytes);
    bytes.writeUInt32LE(count, i * entryBytes + 8);
  });
  return bytes;
}

// The sorted prices with one more sale at `unit`.
function withSale(prices, unit) {
  let low = 0;
  let high = prices.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (prices[middle].unit < unit) low = middle + 1;
    else high = middle;
  }
  if (low < prices.length && prices[low].unit === unit) prices[low] = { unit, count: prices[low].count + 1 };
  else prices.splice(low, 0, { unit, count: 1 });
  return prices;
}

const dayOf = (ms) => Math.floor(ms / dayMs) * dayMs;

// Records a settled lot: its lot price (cents) and units, and adds it to its item's day.
export async function recordSale(tx, { auctionId, itemId, priceCents, quantity, now }) {
  await tx.run('INSERT INTO market_sales (auction_id, item_id, sold_at, price, quantity) VALUES (?, ?, ?, ?, ?)', [
    auctionId,
    itemId,
    now,
    priceCents,
    quantity,
  ]);
  const day = dayOf(now);
  // The row is made first and then locked, so two sales of one item on one day in two transactions
  // on one shard never both start from an empty day.
  const shard = saleDayShardSql(tx.dialect);
  await tx.run(
    `INSERT INTO market_sale_days (item_id, day, shard, sales, units, prices) VALUES (?, ?, ${shard}, 0, 0, ?) ON CONFLICT (item_id, day, shard) DO NOTHING`,
    [itemId, day, Buffer.alloc(0)],
  );
  const row = await tx.get(`SELECT prices FROM market_sale_days WHERE item_id = ? AND day = ? AND shard = ${shard}${tx.forUpdate}`, [itemId, day]);
  const prices = withSale(decodePrices(row.prices), priceCents / quantity);
  await tx.run(`UPDATE market_sale_days SET sales = sales + 1, units = units + ?, prices = ? WHERE item_id = ? AND day = ? AND shard = ${shard}`, [
    quantity,
    encodePrices(prices),
    itemId,
    day,
  ]);
}

// Makes market_sale_days anew from market_sales (for sales stored before the days were kept), one
// item at a time.
export async function buildSaleDays(tx) {
  await tx.run('DELETE FROM market_sale_days');
  const items = await tx.all('SELECT DISTINCT item_id FROM market_sales ORDER BY item_id');
  for (const { item_id: itemId } of items) {
    const rows = await tx.all('SELECT sold_at, price, quantity FROM market_sales WHERE item_id = ? ORDER BY sold_at', [itemId]);
    const days = new Map();
    for (const row of rows) {
      const day = dayOf(Number(row.sold_at));
      const summary = days.get(day) ?? { sales: 0, units: 0, counts: new Map() };
      const unit = Number(row.price) / Number(row.quantity);
      summary.sales += 1;
      summary.units += Number(row.quantity);
      summary.counts.set(unit, (summary.counts.get(unit) ?? 0) + 1);
      days.set(day, summary);
    }
    for (const [day, { sales, units, counts }] of days) {
      const prices = [...counts].sort((a, b) => a[0] - b[0]).map(([unit, count]) => ({ unit, count }));
      await tx.run('INSERT INTO market_sale_days (item_id, day, sales, units, prices) VALUES (?, ?, ?, ?, ?)', [
        itemId,
        day,
        sales,
        units,
        encodePrices(prices),
      ]);
    }
  }
}

// The median of `total` sales whose prices are given as sorted lists (one per stored row): the unit price at
// the middle position, or the mean of the two middle ones. The lists are merged in order only up to
// the middle, the next price always taken from a small heap of the lists' heads.
function medianOf(lists, total) {
  const positions = [Math.floor((total - 1) / 2), Math.floor(total / 2)];
  const found = [];
  const next = lists.map(() => 0);
  const head = (list) => lists[list].units[next[list]];
  const heap = [];
  const sift = (at) => {
    for (;;) {
      const left = 2 * at + 1;
      const right = left + 1;
      let least = at;
      if (left < heap.length && head(heap[left]) < head(heap[least])) least = left;
      if (right < heap.length && head(heap[right]) < head(heap[least])) least = right;
      if (least === at) return;
      [heap[at], heap[least]] = [heap[least], heap[at]];
      at = least;
    }
  };
  lists.forEach((list, i) => list.units.length > 0 && heap.push(i));
  for (let at = (heap.length >> 1) - 1; at >= 0; at--) sift(at);
  let before = 0;
  while (found.length < 2 && heap.length > 0) {
    const list = heap[0];
    const unit = head(list);
    const count = lists[list].counts[next[list]];
    while (found.length < 2 && positions[found.length] < before + count) found.push(unit);
    before += count;
    next[list] += 1;
    if (next[list] >= lists[list].units.length) {
      const last = heap.pop();
      if (heap.length > 0) heap[0] = last;
    }
    sift(0);
  }
  return (found[0] + found[1]) / 2;
}

const unitAmount = (cents) => (cents === null || cents === undefined ? null : Math.round(Number(cents)) / 100);
const isoDay = (ms) => new Date(ms).toISOString().slice(0, 10);

// days: 1 to 30 (default 30); now: the clock's milliseconds.
export async function priceHistory(tx, itemId, { days, now }) {
  const span = days === undefined || days === null ? maxHistoryDays : wholeNumber('days', days, 1, maxHistoryDays);
  const item = await tx.get('SELECT item_id FROM market_items WHERE item_id = ?', [itemId]);
  if (!item) throw badInput('itemId is not an item of this marketplace');
  const start = dayOf(now) - (span - 1) * dayMs;
  const end = start + span * dayMs;
  const rows = await tx.all('SELECT day, sales, units, prices FROM market_sale_days WHERE item_id = ? AND day >= ? AND day < ? AND sales > 0', [
    itemId,
    start,
    end,
  ]);
  // The shards of each day of the window, by the day's place in it.
  const byDay = new Map();
  for (const row of rows) {
    const day = Math.round((Number(row.day) - start) / dayMs);
    byDay.set(day, [...(byDay.get(day) ?? []), row]);
  }
  const buckets = [];
  const window = { sales: 0, units: 0, lists: [] };
  for (let day = 0; day < span; day++) {
    const shards = byDay.get(day) ?? [];
    const lists = shards.map((row) => readPrices(row.prices));
    const sales = shards.reduce((sum, row) => sum + Number(row.sales), 0);
    const units = shards.reduce((sum, row) => sum + Number(row.units), 0);
    buckets.push({ day: isoDay(start + day * dayMs), sales, units, ...pricesOf(lists, sales) });
    window.sales += sales;
    window.units += units;
    window.lists.push(...lists);
  }
  return { itemId, days: span, from: isoDay(start), sales: window.sales, units: window.units, ...pricesOf(window.lists, window.sales), buckets };
}

// The lowest, median and highest unit price of `sales` sales whose prices are the sorted `lists`
// (all null without sales).
function pricesOf(lists, sales) {
  if (sales === 0) return { lowest: null, median: null, highest: null };
  const kept = lists.filter((list) => list.units.length > 0);
  return {
    lowest: unitAmount(Math.min(...kept.map((list) => list.units[0]))),
    median: unitAmount(medianOf(kept, sales)),
    highest: unitAmount(Math.max(...kept.map((list) => list.units[list.units.length - 1]))),
  };
}
