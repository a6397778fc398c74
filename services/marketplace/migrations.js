// Schema of the marketplace. Amounts are whole hundredths (BIGINT), times are milliseconds since the
// epoch, and the CHECK constraints keep balances and counts from ever going below zero. The game
// catalogue (games and their items) is loaded from catalogue.json by a migration of its own.
import fs from 'node:fs';
import { buildSaleDays } from './PriceHistory.js';

const catalogue = JSON.parse(fs.readFileSync(new URL('./catalogue.json', import.meta.url), 'utf8'));

const quote = (text) => `'${String(text).replaceAll("'", "''")}'`;

const saleDaysSql = (bytes) => `
  CREATE TABLE market_sale_days (
    item_id TEXT NOT NULL REFERENCES market_items (item_id),
    day BIGINT NOT NULL,
    sales INTEGER NOT NULL CHECK (sales >= 0),
    units BIGINT NOT NULL CHECK (units >= 0),
    prices ${bytes} NOT NULL,
    PRIMARY KEY (item_id, day)
  );`;

function catalogueSql() {
  const statements = [];
  for (const game of catalogue.games) {
    statements.push(`INSERT INTO market_games (id, name) VALUES (${quote(game.id)}, ${quote(game.name)});`);
    game.items.forEach((item, index) => {
      statements.push(
        `INSERT INTO market_items (item_id, game_id, item_name, description, sort_order) VALUES (` +
          `${quote(item.itemId)}, ${quote(game.id)}, ${quote(item.itemName)}, ${quote(item.description)}, ${index});`,
      );
    });
  }
  return statements.join('\n');
}

export const gameIds = catalogue.games.map((game) => game.id);

export const marketplaceMigrations = [
  {
    id: 'marketplace/001-schema',
    sql: `
      CREATE TABLE market_games (id TEXT PRIMARY KEY, name TEXT NOT NULL);
      CREATE TABLE market_items (
        item_id TEXT PRIMARY KEY,
        game_id TEXT NOT NULL REFERENCES market_games (id),
        item_name TEXT NOT NULL,
        description TEXT NOT NULL,
        sort_order INTEGER NOT NULL
      );
      CREATE INDEX market_items_by_game ON market_items (game_id, sort_order, item_id);
      CREATE TABLE market_players (
        id TEXT PRIMARY KEY,
        username TEXT NOT NULL,
        screen_name TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        title TEXT NOT NULL,
        titles TEXT NOT NULL,
        role TEXT NOT NULL,
        balance BIGINT NOT NULL CHECK (balance >= 0),
        buy_count INTEGER NOT NULL DEFAULT 0,
        buy_amount BIGINT NOT NULL DEFAULT 0,
        sold_count INTEGER NOT NULL DEFAULT 0,
        sold_amount BIGINT NOT NULL DEFAULT 0,
        posted_auctions_count INTEGER NOT NULL DEFAULT 0,
        created_at BIGINT NOT NULL
      );
      CREATE TABLE market_inventory (
        player_id TEXT NOT NULL REFERENCES market_players (id),
        item_id TEXT NOT NULL REFERENCES market_items (item_id),
        item_count BIGINT NOT NULL CHECK (item_count >= 0),
        updated_at BIGINT NOT NULL,
        PRIMARY KEY (player_id, item_id)
      );
      CREATE TABLE market_auctions (
        id TEXT PRIMARY KEY,
        game_id TEXT NOT NULL REFERENCES market_games (id),
        item_id TEXT NOT NULL REFERENCES market_items (item_id),
        seller_id TEXT NOT NULL REFERENCES market_players (id),
        quantity INTEGER NOT NULL CHECK (quantity > 0),
        bid BIGINT NOT NULL CHECK (bid > 0),
        buyout BIGINT NOT NULL CHECK (buyout >= bid),
        high_bidder_id TEXT REFERENCES market_players (id),
        buyer_id TEXT REFERENCES market_players (id),
        status TEXT NOT NULL,
        fee BIGINT NOT NULL DEFAULT 0,
        created_at BIGINT NOT NULL,
        expires_at BIGINT NOT NULL,
        closed_at BIGINT
      );
      CREATE INDEX market_auctions_open ON market_auctions (status, created_at, id);
      CREATE INDEX market_auctions_due ON market_auctions (status, expires_at);
      CREATE INDEX market_auctions_by_seller ON market_auctions (seller_id, status, created_at, id);
      CREATE INDEX market_auctions_by_bidder ON market_auctions (high_bidder_id, status);
      CREATE TABLE market_logs (
        id TEXT PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES market_players (id),
        action TEXT NOT NULL,
        auction_id TEXT NOT NULL REFERENCES market_auctions (id),
        bid BIGINT,
        price BIGINT NOT NULL,
        fee BIGINT NOT NULL,
        profit BIGINT NOT NULL,
        quantity INTEGER NOT NULL,
        bidder_id TEXT REFERENCES market_players (id),
        buyer_id TEXT REFERENCES market_players (id),
        created_at BIGINT NOT NULL
      );
      CREATE INDEX market_logs_by_player ON market_logs (player_id, created_at, id);
      CREATE TABLE market_scores (
        player_id TEXT NOT NULL REFERENCES market_players (id),
        game_id TEXT NOT NULL REFERENCES market_games (id),
        score BIGINT NOT NULL CHECK (score >= 0),
        updated_at BIGINT NOT NULL,
        PRIMARY KEY (player_id, game_id)
      );
      CREATE INDEX market_scores_board ON market_scores (game_id, score);
    `,
  },
  { id: 'marketplace/002-catalogue', sql: catalogueSql() },
  {
    // One row per settled lot (bought out or won), for the price history; lots settled before this
    // table existed are copied in.
    id: 'marketplace/003-sales',
    sql: `
      CREATE TABLE market_sales (
        auction_id TEXT PRIMARY KEY REFERENCES market_auctions (id),
        item_id TEXT NOT NULL REFERENCES market_items (item_id),
        sold_at BIGINT NOT NULL,
        price BIGINT NOT NULL CHECK (price > 0),
        quantity INTEGER NOT NULL CHECK (quantity > 0)
      );
      CREATE INDEX market_sales_by_item ON market_sales (item_id, sold_at, price, quantity);
      INSERT INTO market_sales (auction_id, item_id, sold_at, price, quantity)
        SELECT id, item_id, closed_at, CASE status WHEN 'sold' THEN buyout ELSE bid END, quantity
        FROM market_auctions WHERE status IN ('sold', 'won') AND closed_at IS NOT NULL;
    `,
  },
  {
    // Per item and UTC day with a sale: the day's sales, units and sorted unit prices (see
    // PriceHistory.js), made from the sales already stored.
    id: 'marketplace/004-sale-days',
    sqlite: saleDaysSql('BLOB'),
    postgres: saleDaysSql('BYTEA'),
    run: buildSaleDays,
  },
];
