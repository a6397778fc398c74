// Schema of the marketplace. Amounts are whole hundredths (BIGINT), times are milliseconds since the
// epoch, and the CHECK constraints keep balances and counts from ever going below zero. The game
// catalogue (games and their items) is loaded from catalogue.json by a migration of its own.
import fs from 'node:fs';
import { actions } from './Logs.js';
import { buildSaleDays, dayMs, saleDayShardSql } from './PriceHistory.js';
import { auctionSelect } from './Records.js';

const catalogue = JSON.parse(fs.readFileSync(new URL('./catalogue.json', import.meta.url), 'utf8'));

const quote = (text) => `'${String(text).replaceAll("'", "''")}'`;

// For the server-side functions: the time once the function holds its locks (the database's clock for
// a service on the wall clock, never before the service's reading p_now; else p_now), and the start of
// a log entry's INSERT.
const momentAfterLock = 'CASE WHEN p_wall THEN greatest(p_now, floor(extract(epoch FROM clock_timestamp()) * 1000)::BIGINT) ELSE p_now END';
const insertLog = 'INSERT INTO market_logs (id, player_id, action, auction_id, bid, price, fee, profit, quantity, bidder_id, buyer_id, created_at)';
// The start of a change to a lot (variables lot and moment): the lot locked, refused unless it is open,
// the time read once the lock is held, and 'expired' for a lot whose time is up (the caller settles it).
const lockOpenLot = `SELECT * INTO lot FROM market_auctions WHERE id = p_auction FOR UPDATE;
        IF NOT FOUND OR lot.status <> 'open' THEN RETURN 'refused'; END IF;
        moment := ${momentAfterLock};
        IF lot.expires_at <= moment THEN RETURN 'expired'; END IF;`;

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
        ${lockOpenLot}
        IF lot.seller_id = p_bidder OR p_amount <= lot.bid OR p_amount >= lot.buyout THEN RETURN 'refused'; END IF;
        PERFORM 1 FROM market_players WHERE id IN (p_bidder, lot.high_bidder_id) ORDER BY id FOR UPDATE;
        SELECT balance INTO bidder_balance FROM market_players WHERE id = p_bidder;
        IF NOT FOUND THEN RETURN 'refused'; END IF;
        needed := CASE WHEN lot.high_bidder_id = p_bidder THEN p_amount - lot.bid ELSE p_amount END;
        IF bidder_balance < needed THEN RETURN 'refused'; END IF;
        IF lot.high_bidder_id IS NOT NULL AND lot.high_bidder_id <> p_bidder THEN
          UPDATE market_players SET balance = balance + lot.bid WHERE id = lot.high_bidder_id;
          ${insertLog} VALUES (market_id_at(moment, p_ids[1]), lot.high_bidder_id, ${quote(actions.outBid)}, lot.id, lot.bid, lot.buyout, 0, 0, lot.quantity, p_bidder, NULL, moment);
        END IF;
        UPDATE market_players SET balance = balance - needed WHERE id = p_bidder;
        UPDATE market_auctions SET bid = p_amount, high_bidder_id = p_bidder WHERE id = lot.id;
        ${insertLog} VALUES (market_id_at(moment, p_ids[2]), p_bidder, ${quote(actions.bid)}, lot.id, p_amount, lot.buyout, 0, 0, lot.quantity, p_bidder, NULL, moment);
        RETURN 'accepted';
      END
      $$;
    `,
  },
  {
    // PostgreSQL: a buyout and a new lot as one call each, like the bid. They keep the rules of
    // Auctions.buyout and Auctions.create: for a buyout the lot locked first, then the players in id
    // order, the time read once the lot's lock is held, a held bid of someone else released, the units
    // and the money moved, the entries logged in the same order, and last the sale recorded with its
    // item's day (whose row is locked, see PriceHistory.js); for a new lot the item checked, the
    // seller locked, the time read after that lock, the units taken into escrow, and the lot answered
    // as market_lot reads it. The fee is Money.js's feeCents. p_now, p_wall and p_ids as for market_bid
    // (ids made at p_now, one per entry the call may write, in the order of the general path).
    id: 'marketplace/006-buyout-and-new-lot-functions',
    sqlite: '',
    postgres: `
      -- Math.round(p_price * p_rate) as JavaScript computes it (halves round up).
      CREATE FUNCTION market_fee(p_price BIGINT, p_rate DOUBLE PRECISION) RETURNS BIGINT LANGUAGE sql IMMUTABLE AS $$
        SELECT (floor(v) + CASE WHEN v - floor(v) >= 0.5::DOUBLE PRECISION THEN 1 ELSE 0 END)::BIGINT
        FROM (SELECT p_price::DOUBLE PRECISION * p_rate AS v) product
      $$;

      -- A day's sorted prices (entries of 12 bytes: the unit price as a little-endian float64, then its
      -- number of sales as a little-endian uint32, in rising order of price) with one more sale at
      -- p_unit. Prices are positive, and positive float64s order as their bit patterns read as integers,
      -- so the search compares those.
      CREATE FUNCTION market_prices_with_sale(p_prices BYTEA, p_unit DOUBLE PRECISION) RETURNS BYTEA LANGUAGE plpgsql IMMUTABLE AS $$
      DECLARE
        -- Concatenated so that a stored (compressed, out-of-line) value is unpacked once, not at every
        -- byte read below.
        prices BYTEA := p_prices || ''::BYTEA;
        big_endian CONSTANT BYTEA := float8send(p_unit);
        wanted CONSTANT BIGINT := ('x' || encode(big_endian, 'hex'))::BIT(64)::BIGINT;
        entry BYTEA := '\\x000000000000000001000000'::BYTEA;
        entries INTEGER;
        low INTEGER := 0;
        high INTEGER;
        middle INTEGER;
        sales BIGINT;
        counted BYTEA := '\\x00000000'::BYTEA;
      BEGIN
        IF length(prices) % 12 <> 0 THEN RAISE EXCEPTION 'a day of sales is stored damaged'; END IF;
        IF NOT p_unit > 0 THEN RAISE EXCEPTION 'a unit price must be positive'; END IF;
        entries := length(prices) / 12;
        high := entries;
        WHILE low < high LOOP
          middle := (low + high) / 2;
          IF market_price_bits(prices, middle) < wanted THEN low := middle + 1; ELSE high := middle; END IF;
        END LOOP;
        IF low < entries AND market_price_bits(prices, low) = wanted THEN
          sales := get_byte(prices, low * 12 + 8)::BIGINT + (get_byte(prices, low * 12 + 9)::BIGINT << 8)
            + (get_byte(prices, low * 12 + 10)::BIGINT << 16) + (get_byte(prices, low * 12 + 11)::BIGINT << 24) + 1;
          IF sales > 4294967295 THEN RAISE EXCEPTION 'too many sales at one price in a day'; END IF;
          FOR i IN 0..3 LOOP counted := set_byte(counted, i, ((sales >> (8 * i)) & 255)::INTEGER); END LOOP;
          RETURN overlay(prices PLACING counted FROM low * 12 + 9 FOR 4);
        END IF;
        FOR i IN 0..7 LOOP entry := set_byte(entry, i, get_byte(big_endian, 7 - i)); END LOOP;
        RETURN substr(prices, 1, low * 12) || entry || substr(prices, low * 12 + 1);
      END
      $$;

      -- The bit pattern of the unit price of entry p_index (from 0) of a day's prices.
      CREATE FUNCTION market_price_bits(p_prices BYTEA, p_index INTEGER) RETURNS BIGINT LANGUAGE sql IMMUTABLE AS $$
        SELECT get_byte(p_prices, p_index * 12)::BIGINT + (get_byte(p_prices, p_index * 12 + 1)::BIGINT << 8)
          + (get_byte(p_prices, p_index * 12 + 2)::BIGINT << 16) + (get_byte(p_prices, p_index * 12 + 3)::BIGINT << 24)
          + (get_byte(p_prices, p_index * 12 + 4)::BIGINT << 32) + (get_byte(p_prices, p_index * 12 + 5)::BIGINT << 40)
          + (get_byte(p_prices, p_index * 12 + 6)::BIGINT << 48) + (get_byte(p_prices, p_index * 12 + 7)::BIGINT << 56)
      $$;

      -- PriceHistory.recordSale: the sale's row, and its item's day made first and then locked, so two
      -- sales of one item on one day in two transactions never both start from the same prices.
      CREATE FUNCTION market_record_sale(p_auction TEXT, p_item TEXT, p_price BIGINT, p_quantity INTEGER, p_now BIGINT)
        RETURNS VOID LANGUAGE plpgsql VOLATILE AS $$
      DECLARE
        sale_day CONSTANT BIGINT := p_now - ((p_now % ${dayMs}) + ${dayMs}) % ${dayMs};
        day_prices BYTEA;
      BEGIN
        INSERT INTO market_sales (auction_id, item_id, sold_at, price, quantity) VALUES (p_auction, p_item, p_now, p_price, p_quantity);
        INSERT INTO market_sale_days (item_id, day, sales, units, prices) VALUES (p_item, sale_day, 0, 0, ''::BYTEA)
          ON CONFLICT (item_id, day) DO NOTHING;
        SELECT d.prices INTO day_prices FROM market_sale_days d WHERE d.item_id = p_item AND d.day = sale_day FOR UPDATE;
        UPDATE market_sale_days d
          SET sales = d.sales + 1, units = d.units + p_quantity,
              prices = market_prices_with_sale(day_prices, p_price::DOUBLE PRECISION / p_quantity)
          WHERE d.item_id = p_item AND d.day = sale_day;
      END
      $$;

      CREATE FUNCTION market_buyout(p_auction TEXT, p_buyer TEXT, p_now BIGINT, p_wall BOOLEAN, p_fee_rate DOUBLE PRECISION, p_ids TEXT[])
        RETURNS TEXT LANGUAGE plpgsql VOLATILE AS $$
      DECLARE
        lot market_auctions%ROWTYPE;
        held BIGINT; -- the buyer's own bid on the lot, already taken from the balance
        buyer_balance BIGINT;
        sale_fee BIGINT;
        moment BIGINT;
      BEGIN
        ${lockOpenLot}
        IF lot.seller_id = p_buyer THEN RETURN 'refused'; END IF;
        PERFORM 1 FROM market_players WHERE id IN (p_buyer, lot.seller_id, lot.high_bidder_id) ORDER BY id FOR UPDATE;
        SELECT balance INTO buyer_balance FROM market_players WHERE id = p_buyer;
        IF NOT FOUND THEN RETURN 'refused'; END IF;
        held := CASE WHEN lot.high_bidder_id = p_buyer THEN lot.bid ELSE 0 END;
        IF buyer_balance + held < lot.buyout THEN RETURN 'refused'; END IF;
        IF held = 0 AND lot.high_bidder_id IS NOT NULL THEN
          UPDATE market_players SET balance = balance + lot.bid WHERE id = lot.high_bidder_id;
          ${insertLog} VALUES (market_id_at(moment, p_ids[1]), lot.high_bidder_id, ${quote(actions.outBid)}, lot.id, lot.bid, lot.buyout, 0, 0, lot.quantity, NULL, NULL, moment);
        END IF;
        sale_fee := market_fee(lot.buyout, p_fee_rate);
        INSERT INTO market_inventory (player_id, item_id, item_count, updated_at) VALUES (p_buyer, lot.item_id, lot.quantity, moment)
          ON CONFLICT (player_id, item_id) DO UPDATE
            SET item_count = market_inventory.item_count + excluded.item_count, updated_at = excluded.updated_at;
        UPDATE market_players SET balance = balance - (lot.buyout - held), buy_count = buy_count + 1, buy_amount = buy_amount + lot.buyout
          WHERE id = p_buyer;
        UPDATE market_players
          SET balance = balance + (lot.buyout - sale_fee), sold_count = sold_count + 1, sold_amount = sold_amount + (lot.buyout - sale_fee)
          WHERE id = lot.seller_id;
        UPDATE market_auctions SET status = 'sold', buyer_id = p_buyer, fee = sale_fee, closed_at = moment WHERE id = lot.id AND status = 'open';
        IF NOT FOUND THEN RAISE EXCEPTION 'lot % changed under its lock', lot.id; END IF;
        ${insertLog} VALUES (market_id_at(moment, p_ids[2]), p_buyer, ${quote(actions.buyout)}, lot.id, NULL, lot.buyout, 0, 0, lot.quantity, NULL, p_buyer, moment);
        ${insertLog} VALUES (market_id_at(moment, p_ids[3]), lot.seller_id, ${quote(actions.sold)}, lot.id, NULL, lot.buyout, sale_fee,
                  lot.buyout - sale_fee, lot.quantity, NULL, p_buyer, moment);
        PERFORM market_record_sale(lot.id, lot.item_id, lot.buyout, lot.quantity, moment);
        RETURN 'accepted';
      END
      $$;

      -- A lot as Records.auctionSelect reads it, as one JSON object of its columns. (A change to that
      -- select needs a migration that makes this function anew.)
      CREATE FUNCTION market_lot(p_auction TEXT) RETURNS JSON LANGUAGE sql STABLE AS $$
        SELECT to_json(lot) FROM (${auctionSelect} WHERE a.id = p_auction) lot
      $$;

      -- outcome: 'created' (lot: the new lot as market_lot reads it), 'no item' (the item is not one of
      -- the game's) or 'short' (the seller holds fewer units).
      CREATE FUNCTION market_create(p_seller TEXT, p_game TEXT, p_item TEXT, p_quantity INTEGER, p_bid BIGINT, p_buyout BIGINT,
                                    p_duration_ms BIGINT, p_now BIGINT, p_wall BOOLEAN, p_fee_rate DOUBLE PRECISION, p_ids TEXT[])
        RETURNS TABLE (outcome TEXT, lot JSON) LANGUAGE plpgsql VOLATILE AS $$
      DECLARE
        moment BIGINT;
        units BIGINT;
        lot_id TEXT;
        sale_fee CONSTANT BIGINT := market_fee(p_buyout, p_fee_rate);
      BEGIN
        PERFORM 1 FROM market_items WHERE item_id = p_item AND game_id = p_game;
        IF NOT FOUND THEN RETURN QUERY SELECT 'no item'::TEXT, NULL::JSON; RETURN; END IF;
        PERFORM 1 FROM market_players WHERE id = p_seller FOR UPDATE;
        moment := ${momentAfterLock};
        SELECT item_count INTO units FROM market_inventory WHERE player_id = p_seller AND item_id = p_item FOR UPDATE;
        IF NOT FOUND OR units < p_quantity THEN RETURN QUERY SELECT 'short'::TEXT, NULL::JSON; RETURN; END IF;
        UPDATE market_inventory SET item_count = item_count - p_quantity, updated_at = moment WHERE player_id = p_seller AND item_id = p_item;
        lot_id := market_id_at(moment, p_ids[1]);
        INSERT INTO market_auctions (id, game_id, item_id, seller_id, quantity, bid, buyout, status, created_at, expires_at)
          VALUES (lot_id, p_game, p_item, p_seller, p_quantity, p_bid, p_buyout, 'open', moment, moment + p_duration_ms);
        UPDATE market_players SET posted_auctions_count = posted_auctions_count + 1 WHERE id = p_seller;
        ${insertLog} VALUES (market_id_at(moment, p_ids[2]), p_seller, ${quote(actions.created)}, lot_id, p_bid, p_buyout, sale_fee,
                  p_buyout - sale_fee, p_quantity, NULL, NULL, moment);
        RETURN QUERY SELECT 'created'::TEXT, market_lot(lot_id);
      END
      $$;
    `,
  },
  {
    // A day of sales split into shards (see PriceHistory.js), so sales of one item on one day on
    // different connections do not queue for one row; the days kept so far become shard 0.
    id: 'marketplace/007-sale-day-shards',
    sqlite: `
      CREATE TABLE market_sale_days_sharded (
        item_id TEXT NOT NULL REFERENCES market_items (item_id),
        day BIGINT NOT NULL,
        shard INTEGER NOT NULL DEFAULT 0,
        sales INTEGER NOT NULL CHECK (sales >= 0),
        units BIGINT NOT NULL CHECK (units >= 0),
        prices BLOB NOT NULL,
        PRIMARY KEY (item_id, day, shard)
      );
      INSERT INTO market_sale_days_sharded (item_id, day, shard, sales, units, prices)
        SELECT item_id, day, 0, sales, units, prices FROM market_sale_days;
      DROP TABLE market_sale_days;
      ALTER TABLE market_sale_days_sharded RENAME TO market_sale_days;
    `,
    postgres: `
      ALTER TABLE market_sale_days ADD COLUMN shard SMALLINT NOT NULL DEFAULT 0;
      ALTER TABLE market_sale_days DROP CONSTRAINT market_sale_days_pkey, ADD PRIMARY KEY (item_id, day, shard);

      -- PriceHistory.recordSale: the sale's row, and the row of its item's day on this connection's
      -- shard made first and then locked, so two sales on one shard in two transactions never both
      -- start from the same prices.
      CREATE OR REPLACE FUNCTION market_record_sale(p_auction TEXT, p_item TEXT, p_price BIGINT, p_quantity INTEGER, p_now BIGINT)
        RETURNS VOID LANGUAGE plpgsql VOLATILE AS $$
      DECLARE
        sale_day CONSTANT BIGINT := p_now - ((p_now % ${dayMs}) + ${dayMs}) % ${dayMs};
        sale_shard CONSTANT SMALLINT := ${saleDayShardSql('postgres')};
        day_prices BYTEA;
      BEGIN
        INSERT INTO market_sales (auction_id, item_id, sold_at, price, quantity) VALUES (p_auction, p_item, p_now, p_price, p_quantity);
        INSERT INTO market_sale_days (item_id, day, shard, sales, units, prices) VALUES (p_item, sale_day, sale_shard, 0, 0, ''::BYTEA)
          ON CONFLICT (item_id, day, shard) DO NOTHING;
        SELECT d.prices INTO day_prices FROM market_sale_days d
          WHERE d.item_id = p_item AND d.day = sale_day AND d.shard = sale_shard FOR UPDATE;
        UPDATE market_sale_days d
          SET sales = d.sales + 1, units = d.units + p_quantity,
              prices = market_prices_with_sale(day_prices, p_price::DOUBLE PRECISION / p_quantity)
          WHERE d.item_id = p_item AND d.day = sale_day AND d.shard = sale_shard;
      END
      $$;
    `,
  },
];
