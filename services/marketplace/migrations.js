// Schema of the marketplace. Amounts are whole hundredths (BIGINT), times are milliseconds since the
// epoch, and the CHECK constraints keep balances and counts from ever going below zero. The game
// catalogue (games and their items) is loaded from catalogue.json by a migration of its own.
import fs from 'node:fs';
import { actions } from './Logs.js';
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
  {
    // PostgreSQL: a bid as one call, so it costs one round trip and holds its locks only while the
    // server runs it. It keeps the rules of Auctions.bid (the lot locked first, then the players in id
    // order; the time read once the lot's lock is held; the amount held from the bidder's balance, the
    // previous bid released to its bidder, both logged) and answers 'accepted', 'refused', or 'expired'
    // for a lot whose time is up, which the caller then settles. p_wall: p_now is the wall clock's, so
    // the time after the lock is the server's clock (never before p_now); else it is p_now.
    // p_ids: two ids from ids.js made at p_now, for the entries of the released bid and of the new one.
    id: 'marketplace/005-bid-function',
    sqlite: '',
    postgres: `
      -- An id made by ids.js, moved on to a later time: the time digits of p_ms when they are later than
      -- the id's own (the order of ids made in one millisecond is kept).
      CREATE FUNCTION market_id_at(p_ms BIGINT, p_id TEXT) RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
      DECLARE
        alphabet CONSTANT TEXT := '0123456789ABCDEFGHJKMNPQRSTVWXYZ';
        time_part TEXT := '';
        rest BIGINT := p_ms;
      BEGIN
        FOR i IN 1..10 LOOP
          time_part := substr(alphabet, (rest % 32)::INTEGER + 1, 1) || time_part;
          rest := rest / 32;
        END LOOP;
        RETURN CASE WHEN time_part > left(p_id, 10) THEN time_part || substr(p_id, 11) ELSE p_id END;
      END
      $$;

      CREATE FUNCTION market_bid(p_auction TEXT, p_bidder TEXT, p_amount BIGINT, p_now BIGINT, p_wall BOOLEAN, p_ids TEXT[])
        RETURNS TEXT LANGUAGE plpgsql VOLATILE AS $$
      DECLARE
        lot market_auctions%ROWTYPE;
        moment BIGINT;
        bidder_balance BIGINT;
        needed BIGINT;
      BEGIN
        SELECT * INTO lot FROM market_auctions WHERE id = p_auction FOR UPDATE;
        IF NOT FOUND OR lot.status <> 'open' THEN RETURN 'refused'; END IF;
        moment := CASE WHEN p_wall THEN greatest(p_now, floor(extract(epoch FROM clock_timestamp()) * 1000)::BIGINT) ELSE p_now END;
        IF lot.expires_at <= moment THEN RETURN 'expired'; END IF;
        IF lot.seller_id = p_bidder OR p_amount <= lot.bid OR p_amount >= lot.buyout THEN RETURN 'refused'; END IF;
        PERFORM 1 FROM market_players WHERE id IN (p_bidder, lot.high_bidder_id) ORDER BY id FOR UPDATE;
        SELECT balance INTO bidder_balance FROM market_players WHERE id = p_bidder;
        IF NOT FOUND THEN RETURN 'refused'; END IF;
        needed := CASE WHEN lot.high_bidder_id = p_bidder THEN p_amount - lot.bid ELSE p_amount END;
        IF bidder_balance < needed THEN RETURN 'refused'; END IF;
        IF lot.high_bidder_id IS NOT NULL AND lot.high_bidder_id <> p_bidder THEN
          UPDATE market_players SET balance = balance + lot.bid WHERE id = lot.high_bidder_id;
          INSERT INTO market_logs (id, player_id, action, auction_id, bid, price, fee, profit, quantity, bidder_id, buyer_id, created_at)
            VALUES (market_id_at(moment, p_ids[1]), lot.high_bidder_id, ${quote(actions.outBid)}, lot.id, lot.bid, lot.buyout, 0, 0, lot.quantity, p_bidder, NULL, moment);
        END IF;
        UPDATE market_players SET balance = balance - needed WHERE id = p_bidder;
        UPDATE market_auctions SET bid = p_amount, high_bidder_id = p_bidder WHERE id = lot.id;
        INSERT INTO market_logs (id, player_id, action, auction_id, bid, price, fee, profit, quantity, bidder_id, buyer_id, created_at)
          VALUES (market_id_at(moment, p_ids[2]), p_bidder, ${quote(actions.bid)}, lot.id, p_amount, lot.buyout, 0, 0, lot.quantity, p_bidder, NULL, moment);
        RETURN 'accepted';
      END
      $$;
    `,
  },
];
