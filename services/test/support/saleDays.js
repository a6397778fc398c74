// The stored day summaries of sales as the price history reads them: each item's day with its shards
// merged into one { item_id, day, sales, units, prices: [{ unit, count }] }, ordered by item and day.
// Which shard holds a sale depends on the connection that recorded it, so two ways of recording the
// same sales are compared by these merged days.
import { decodePrices } from '../../marketplace/PriceHistory.js';

export async function storedSaleDays(tx) {
  const days = new Map();
  for (const row of await tx.all('SELECT item_id, day, sales, units, prices FROM market_sale_days ORDER BY item_id, day')) {
    const key = `${row.item_id}/${row.day}`;
    const merged = days.get(key) ?? { item_id: row.item_id, day: Number(row.day), sales: 0, units: 0, counts: new Map() };
    merged.sales += Number(row.sales);
    merged.units += Number(row.units);
    for (const { unit, count } of decodePrices(row.prices)) merged.counts.set(unit, (merged.counts.get(unit) ?? 0) + count);
    days.set(key, merged);
  }
  return [...days.values()].map(({ counts, ...day }) => ({
    ...day,
    prices: [...counts].sort((a, b) => a[0] - b[0]).map(([unit, count]) => ({ unit, count })),
  }));
}
