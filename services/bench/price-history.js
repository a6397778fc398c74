#!/usr/bin/env node
// The price-history query at a million stored sales: 1,000,000 settled lots over the 22 items of the
// game and the last 365 days, plus one busy item with 100,000 sales inside the 30-day window. Times
// the query for an ordinary item and for the busy one, each against bare floors measured side by side
// in the same run: reading the same day summaries without working them out (the least the answer has
// to read), and a COUNT of the item's sales of the window through the sales' (item, time) index (the
// least an answer made from the sales themselves would read). Prints medians of repeated runs and the
// ratios. SQLite, then PostgreSQL when DATABASE_URL is set.
//   node services/bench/price-history.js [--sales 1000000] [--runs 15]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import pg from 'pg';
import { loadConfig } from '../common/config.js';
import { openStorage } from '../common/storage/Storage.js';
import { marketplaceMigrations } from '../marketplace/migrations.js';
import { buildSaleDays, dayMs, daySummaries, priceHistory, saleDayShards } from '../marketplace/PriceHistory.js';

const { values } = parseArgs({ options: { sales: { type: 'string', default: '1000000' }, runs: { type: 'string', default: '15' } }, strict: false });
const salesCount = Math.min(Math.max(Number(values.sales) || 1_000_000, 1000), 5_000_000);
const runs = Math.min(Math.max(Number(values.runs) || 15, 3), 200);
const catalogue = JSON.parse(fs.readFileSync(new URL('../marketplace/catalogue.json', import.meta.url), 'utf8'));
const itemIds = catalogue.games[0].items.map((item) => item.itemId);
const gameId = catalogue.games[0].id;
export const busyItem = itemIds[4];
export const ordinaryItem = itemIds[9];
const now = Date.UTC(2026, 11, 24, 12);

// Rows made in the database itself: n from a series, spread over items and days by arithmetic.
function seedSql(dialect, count, { itemExpr, timeExpr }) {
  const series =
    dialect === 'postgres'
      ? `SELECT n FROM generate_series(CAST(1 AS BIGINT), ${count}) AS n`
      : `WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ${count}) SELECT n FROM s`;
  const items = `(${itemIds.map((id, i) => `SELECT ${i} AS k, '${id}' AS item_id`).join(' UNION ALL ')})`;
  return { series, items, itemExpr, timeExpr };
}

async function seed(storage, dialect, prefix, count, itemExpr, timeExpr) {
  const { series, items } = seedSql(dialect, count, {});
  await storage.transaction(async (tx) => {
    await tx.exec(`
      INSERT INTO market_auctions (id, game_id, item_id, seller_id, quantity, bid, buyout, status, created_at, expires_at, closed_at)
        SELECT '${prefix}' || CAST(n AS TEXT), '${gameId}', it.item_id, 'bench-seller', 1 + n % 7, 100, 100 + n % 900, 'sold',
               ${timeExpr}, ${timeExpr}, ${timeExpr}
        FROM (${series}) AS ns JOIN ${items} AS it ON it.k = ${itemExpr};
      INSERT INTO market_sales (auction_id, item_id, sold_at, price, quantity)
        SELECT id, item_id, closed_at, buyout, quantity FROM market_auctions WHERE id LIKE '${prefix}%';`);
  });
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function timed(fn) {
  const times = [];
  let answer;
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    answer = await fn();
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return { ms: median(times), answer };
}

// Stores `count` settled lots and their sales (a tenth of them of the busy item, inside the window),
// sold by one bench player, up to `now`.
export async function seedSales(storage, count, now) {
  const dialect = storage.dialect;
  await storage.transaction((tx) =>
    tx.run(
      `INSERT INTO market_players (id, username, screen_name, name, title, titles, role, balance, created_at)
       VALUES ('bench-seller', 'bench-seller', 'bench-seller', 'bench', '', '[]', 'player', 0, ?) ON CONFLICT DO NOTHING`,
      [now],
    ),
  );
  const busy = Math.round(count / 10);
  const spread = count - busy;
  // Ordinary sales: every item, one a few minutes apart over the last 365 days.
  await seed(storage, dialect, 'S', spread, `n % ${itemIds.length}`, `${now} - (n * ${Math.floor((365 * dayMs) / spread)})`);
  // The busy item: many sales inside the window.
  await seed(storage, dialect, 'B', busy, '4', `${now} - (n * ${Math.floor((29 * dayMs) / busy)})`);
  // The day summaries of these sales, as the migration makes them for sales stored before them.
  await storage.transaction(buildSaleDays);
  if (dialect === 'postgres') {
    await storage.transaction((tx) => spreadOverShards(tx, busyItem));
    await storage.transaction((tx) => tx.exec('ANALYZE market_sales; ANALYZE market_sale_days'));
  }
}

// On PostgreSQL the sales of a busy item land in the shards of the many connections that made them:
// its days are made anew with the sales dealt over every shard in turn, so its history reads and
// merges them all.
async function spreadOverShards(tx, itemId) {
  const sales = await tx.all('SELECT sold_at, price, quantity FROM market_sales WHERE item_id = ? ORDER BY sold_at', [itemId]);
  await tx.run('DELETE FROM market_sale_days WHERE item_id = ?', [itemId]);
  for (const { day, shard, sales: count, units, prices } of daySummaries(sales, (i) => i % saleDayShards)) {
    await tx.run('INSERT INTO market_sale_days (item_id, day, shard, sales, units, prices) VALUES (?, ?, ?, ?, ?, ?)', [itemId, day, shard, count, units, prices]);
  }
}

async function run(label, env) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'skyward-bench-'));
  const schema = `bench_history_${process.pid}`;
  const config = loadConfig({ env: { ...env, SKYWARD_DATA_DIR: dataDir, SKYWARD_DATABASE_SCHEMA: schema } });
  const storage = await openStorage(config, { migrations: marketplaceMigrations, clock: { now: () => now } });
  try {
    const dialect = storage.dialect;
    const seedStart = Date.now();
    await seedSales(storage, salesCount, now);
    const stored = await storage.read((tx) => tx.get('SELECT COUNT(*) AS n FROM market_sales'));
    console.log(`${label}: ${Number(stored.n)} sales stored in ${((Date.now() - seedStart) / 1000).toFixed(1)} s; median of ${runs} runs each`);
    const start = Math.floor(now / dayMs) * dayMs - 29 * dayMs;
    const days = (itemId) =>
      storage.read((tx) => tx.all('SELECT day, sales, units, prices FROM market_sale_days WHERE item_id = ? AND day >= ?', [itemId, start]));
    const count = (itemId) =>
      storage.read((tx) => tx.get('SELECT COUNT(*) AS n, SUM(quantity) AS units FROM market_sales WHERE item_id = ? AND sold_at >= ?', [itemId, start]));
    const history = (itemId) => storage.read((tx) => priceHistory(tx, itemId, { days: 30, now }));
    for (const [name, itemId] of [
      ['ordinary item', ordinaryItem],
      ['busy item', busyItem],
    ]) {
      const bare = await timed(() => days(itemId));
      const counted = await timed(() => count(itemId));
      const query = await timed(() => history(itemId));
      console.log(
        `  ${name}: ${query.answer.sales} sales in the window; price history ${query.ms.toFixed(2)} ms; ` +
          `bare read of its ${bare.answer.length} day rows ${bare.ms.toFixed(2)} ms, ratio ${(query.ms / bare.ms).toFixed(1)}; ` +
          `bare indexed count of its sales ${counted.ms.toFixed(2)} ms, ratio ${(query.ms / counted.ms).toFixed(2)}`,
      );
    }
  } finally {
    await storage.close();
    fs.rmSync(dataDir, { recursive: true, force: true });
    if (config.databaseUrl) {
      const client = new pg.Client({ connectionString: config.databaseUrl });
      await client.connect();
      await client.query(`DROP SCHEMA IF EXISTS "${schema}" CASCADE`).finally(() => client.end());
    }
  }
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const { DATABASE_URL, ...withoutPostgres } = process.env;
  await run('SQLite', withoutPostgres);
  if (DATABASE_URL) await run('PostgreSQL', process.env);
}
