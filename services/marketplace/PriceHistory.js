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

// A day's prices for reading, without an object per price (a busy item's window holds a hundred
// thousand): the unit prices as a typed array, and `before`, where before[i] is the number of sales at
// the prices before entry i (before[length]: all the row's sales).
function readPrices(blob) {
  const bytes = blob ? new DataView(blob.buffer, blob.byteOffset, blob.byteLength) : new DataView(new ArrayBuffer(0));
  if (bytes.byteLength % entryBytes !== 0) throw new Error('a day of sales is stored damaged');
  const length = bytes.byteLength / entryBytes;
  const units = new Float64Array(length);
  const before = new Float64Array(length + 1);
  for (let i = 0; i < length; i++) {
    units[i] = bytes.getFloat64(i * entryBytes, true);
    before[i + 1] = before[i] + bytes.getUint32(i * entryBytes + 8, true);
    // The medians' search relies on the order (and would not end without it).
    if (!(units[i] > (i > 0 ? units[i - 1] : 0))) throw new Error('a day of sales is stored damaged');
  }
  return { units, before };
}

export function decodePrices(blob) {
  const { units, before } = readPrices(blob);
  return Array.from(units, (unit, i) => ({ unit, count: before[i + 1] - before[i] }));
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

// The day summaries of one item's sales (rows of market_sales, in any order): { day, shard, sales,
// units, prices } for each UTC day and shard, the i-th sale going to shard shardOf(i).
export function daySummaries(sales, shardOf = () => 0) {
  const summaries = new Map();
  sales.forEach((sale, i) => {
    const day = dayOf(Number(sale.sold_at));
    const shard = shardOf(i);
    const key = `${day}/${shard}`;
    const summary = summaries.get(key) ?? { day, shard, sales: 0, units: 0, counts: new Map() };
    const unit = Number(sale.price) / Number(sale.quantity);
    summary.sales += 1;
    summary.units += Number(sale.quantity);
    summary.counts.set(unit, (summary.counts.get(unit) ?? 0) + 1);
    summaries.set(key, summary);
  });
  return [...summaries.values()].map(({ counts, ...summary }) => ({
    ...summary,
    prices: encodePrices([...counts].sort((a, b) => a[0] - b[0]).map(([unit, count]) => ({ unit, count }))),
  }));
}

// Makes market_sale_days anew from market_sales (for sales stored before the days were kept), one
// item at a time, every day in shard 0.
export async function buildSaleDays(tx) {
  await tx.run('DELETE FROM market_sale_days');
  const items = await tx.all('SELECT DISTINCT item_id FROM market_sales ORDER BY item_id');
  for (const { item_id: itemId } of items) {
    const sales = await tx.all('SELECT sold_at, price, quantity FROM market_sales WHERE item_id = ? ORDER BY sold_at', [itemId]);
    for (const { day, sales: count, units, prices } of daySummaries(sales)) {
      await tx.run('INSERT INTO market_sale_days (item_id, day, sales, units, prices) VALUES (?, ?, ?, ?, ?)', [itemId, day, count, units, prices]);
    }
  }
}

// The first index in units[from, to) whose price is not below `unit` (above it, when `past`).
function search(units, unit, from, to, past) {
  while (from < to) {
    const middle = (from + to) >> 1;
    if (units[middle] < unit || (past && units[middle] === unit)) from = middle + 1;
    else to = middle;
  }
  return from;
}

// The unit price at `position` (from 0) in the rising order of the sales whose prices are the sorted
// lists (from readPrices). Each list keeps a window of candidate entries; each round takes as pivot the
// weighted median of the windows' middle prices (weighted by the windows' sizes) and counts the sales
// below and at it, which either gives the answer or drops every candidate on one side of the pivot,
// at least a quarter of them. So the rounds grow with the logarithm of the entries, each costing a
// binary search per list, however many lists (a day's shards, a window's days) there are.
function priceAt(lists, position) {
  const low = lists.map(() => 0);
  const high = lists.map((list) => list.units.length);
  const lessEnd = lists.map(() => 0);
  const atEnd = lists.map(() => 0);
  let below = 0; // sales at the entries already dropped below every window
  for (;;) {
    const middles = [];
    let candidates = 0;
    lists.forEach(({ units }, j) => {
      const size = high[j] - low[j];
      if (size > 0) middles.push({ unit: units[(low[j] + high[j]) >> 1], size });
      candidates += size;
    });
    if (candidates === 0) throw new Error('a day of sales is stored damaged');
    middles.sort((a, b) => a.unit - b.unit);
    let pivot = middles[0].unit;
    for (let i = 0, weight = 0; weight * 2 < candidates; i++) {
      pivot = middles[i].unit;
      weight += middles[i].size;
    }
    let less = 0;
    let upTo = 0;
    lists.forEach(({ units, before }, j) => {
      lessEnd[j] = search(units, pivot, low[j], high[j], false);
      atEnd[j] = search(units, pivot, lessEnd[j], high[j], true);
      less += before[lessEnd[j]] - before[low[j]];
      upTo += before[atEnd[j]] - before[low[j]];
    });
    if (below + less > position) lists.forEach((_, j) => (high[j] = lessEnd[j]));
    else if (below + upTo > position) return pivot;
    else {
      below += upTo;
      lists.forEach((_, j) => (low[j] = atEnd[j]));
    }
  }
}

// The median of `total` sales whose prices are the sorted lists: the unit price at the middle
// position, or the mean of the two middle ones.
function medianOf(lists, total) {
  const lower = priceAt(lists, Math.floor((total - 1) / 2));
  return (lower + (total % 2 ? lower : priceAt(lists, total / 2))) / 2;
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
    if (!byDay.has(day)) byDay.set(day, []);
    byDay.get(day).push(row);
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
