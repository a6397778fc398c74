// Price history of one game item: for each UTC day of a recent window (at most 30 days, today
// included), the settled sales of that item (buyouts and won bids) as the lowest, median and highest
// price per unit, the units sold and the number of sales; and the same figures over the whole window.
// The answer has one bucket per day of the window, days without sales included (no prices, 0 units),
// so it never holds more than 30 buckets however many sales there were.
//
// Sales are kept in market_sales, one row per settled lot, written when the lot settles. The index
// (item_id, sold_at, price, quantity) covers the query: the database reads the item's rows of the
// window from the index alone and never touches the sales of other items or older days.
//
// A sale's unit price is the lot's price divided by its units. The median is that of the sales (each
// settled lot counts once): the middle unit price, or the mean of the two middle ones. Prices are
// rounded to the hundredth as every amount of the marketplace is.
import { badInput, wholeNumber } from './Arguments.js';

export const maxHistoryDays = 30;
export const dayMs = 24 * 3600 * 1000;

// Records a settled lot: its lot price (cents) and units.
export function recordSale(tx, { auctionId, itemId, priceCents, quantity, now }) {
  return tx.run('INSERT INTO market_sales (auction_id, item_id, sold_at, price, quantity) VALUES (?, ?, ?, ?, ?)', [
    auctionId,
    itemId,
    now,
    priceCents,
    quantity,
  ]);
}

const unitAmount = (cents) => (cents === null || cents === undefined ? null : Math.round(Number(cents)) / 100);
const isoDay = (ms) => new Date(ms).toISOString().slice(0, 10);

// The sales of the window with their day number (0 = first day) and unit price in cents.
const windowSql = `
  SELECT CAST((sold_at - ?) / ${dayMs} AS INTEGER) AS day, CAST(price AS DOUBLE PRECISION) / quantity AS unit, quantity
  FROM market_sales WHERE item_id = ? AND sold_at >= ? AND sold_at < ?`;

// Per day, in one pass over the ranked rows: count, units, lowest, highest, and the median as the mean
// of the one or two middle rows of the day.
const daysSql = `
  WITH ranked AS (
    SELECT day, unit, quantity, ROW_NUMBER() OVER (PARTITION BY day ORDER BY unit) AS position,
           COUNT(*) OVER (PARTITION BY day) AS sales
    FROM (${windowSql}) AS s
  )
  SELECT day, COUNT(*) AS sales, SUM(quantity) AS units, MIN(unit) AS lowest, MAX(unit) AS highest,
         AVG(CASE WHEN position IN ((sales + 1) / 2, (sales + 2) / 2) THEN unit END) AS median
  FROM ranked GROUP BY day ORDER BY day`;

// The median of the whole window: the one or two middle unit prices.
const windowMedianSql = `
  SELECT AVG(unit) AS median FROM (SELECT unit FROM (${windowSql}) AS s ORDER BY unit LIMIT ? OFFSET ?) AS middle`;

// days: 1 to 30 (default 30); now: the clock's milliseconds.
export async function priceHistory(tx, itemId, { days, now }) {
  const span = days === undefined || days === null ? maxHistoryDays : wholeNumber('days', days, 1, maxHistoryDays);
  const item = await tx.get('SELECT item_id FROM market_items WHERE item_id = ?', [itemId]);
  if (!item) throw badInput('itemId is not an item of this marketplace');
  const start = Math.floor(now / dayMs) * dayMs - (span - 1) * dayMs;
  const end = start + span * dayMs;
  const params = [start, itemId, start, end];
  const rows = await tx.all(daysSql, params);
  const byDay = new Map(rows.map((row) => [Number(row.day), row]));
  const buckets = [];
  let sales = 0;
  let units = 0;
  let lowest = null;
  let highest = null;
  for (let day = 0; day < span; day++) {
    const row = byDay.get(day);
    const bucket = { day: isoDay(start + day * dayMs), sales: 0, units: 0, lowest: null, median: null, highest: null };
    if (row) {
      Object.assign(bucket, {
        sales: Number(row.sales),
        units: Number(row.units),
        lowest: unitAmount(row.lowest),
        median: unitAmount(row.median),
        highest: unitAmount(row.highest),
      });
      sales += bucket.sales;
      units += bucket.units;
      lowest = lowest === null ? Number(row.lowest) : Math.min(lowest, Number(row.lowest));
      highest = highest === null ? Number(row.highest) : Math.max(highest, Number(row.highest));
    }
    buckets.push(bucket);
  }
  let median = null;
  if (sales > 0) {
    const middle = await tx.get(windowMedianSql, [...params, sales % 2 === 0 ? 2 : 1, Math.floor((sales - 1) / 2)]);
    median = unitAmount(middle.median);
  }
  return {
    itemId,
    days: span,
    from: isoDay(start),
    sales,
    units,
    lowest: unitAmount(lowest),
    median,
    highest: unitAmount(highest),
    buckets,
  };
}
