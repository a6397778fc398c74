// The rules of lots. Every change runs in one transaction that first locks the lot, then the players
// involved (in id order), then holdings, so concurrent bids, buyouts, cancels and settlements of one
// lot happen one after another and nothing is created or lost:
//   - creating a lot moves its units from the seller's holding into escrow (the lot);
//   - a bid must beat the current bid and stay below the buyout price; it is held from the bidder's
//     balance and released when someone outbids it (or the lot is cancelled or bought out);
//   - a buyout pays the seller the price less the house fee and moves the units to the buyer;
//   - only the seller may cancel, and only while the lot is open: the units go back, a held bid is
//     released;
//   - a lot past its expiration settles: to the highest bidder at the bid (less the fee for the seller),
//     or back to the seller when nobody bid.
// Prices are for the whole lot. A refused bid, buyout or cancel answers false.
import { GraphQLError } from 'graphql';
import { ulid } from '../common/ids.js';
import { badInput } from './Arguments.js';
import { addUnits, takeUnits } from './Inventory.js';
import { actions, writeLog } from './Logs.js';
import { feeCents } from './Money.js';
import { recordSale } from './PriceHistory.js';
import { addBalance, lockPlayers } from './Players.js';
import { auctionRecord, auctionSelect } from './Records.js';

const pageCacheSize = 256;

const notAnItemOfTheGame = () => badInput('itemId is not an item of this game');
const tooFewUnits = () => new GraphQLError('not enough units of this item to put up', { extensions: { code: 'REFUSED' } });

// Whether two reads gave the same rows with the same values (numbers, texts and nulls; any other kind
// of value counts as changed).
function sameRows(kept, rows) {
  if (kept.length !== rows.length) return false;
  for (let i = 0; i < rows.length; i++) {
    const before = kept[i];
    const now = rows[i];
    for (const column in now) {
      const value = now[column];
      if (value !== before[column] || (value !== null && typeof value === 'object')) return false;
    }
  }
  return true;
}

export class Auctions {
  // rules: { clock, feeRate, durationUnitMs, publicUrl, pageTokens, serverFunctions } (serverFunctions:
  // bids, buyouts and new lots run as the storage's server-side functions, on PostgreSQL)
  constructor(storage, rules) {
    this.storage = storage;
    this.rules = rules;
    // Pages of lots as last read, by filter and position, with the storage's change count they were
    // read at and the time the first of their lots expires: what a read saw stays valid while
    // nothing is committed and no lot on it expires.
    this.pages = new Map();
    // Reads of pages on their way, by filter and position: { changes, done } with done resolving to
    // what the read keeps in `pages` (or null when it failed).
    this.pageReads = new Map();
  }

  fee(priceCents) {
    return feeCents(priceCents, this.rules.feeRate);
  }

  async #lockLot(tx, auctionId) {
    return tx.get(`SELECT * FROM market_auctions WHERE id = ?${tx.forUpdate}`, [auctionId]);
  }

  async #closeLot(tx, lot, status, { buyerId = null, fee = 0, now }) {
    const closed = await tx.run(
      `UPDATE market_auctions SET status = ?, buyer_id = ?, fee = ?, closed_at = ? WHERE id = ? AND status = 'open'`,
      [status, buyerId, fee, now, lot.id],
    );
    // The lot was locked and seen open in this transaction; anything else is a bug in the locking.
    if (closed.changes !== 1) throw new Error(`lot ${lot.id} changed under its lock`);
  }

  async #releaseBid(tx, lot, now, newBidderId = null) {
    if (!lot.high_bidder_id) return;
    await addBalance(tx, lot.high_bidder_id, lot.bid);
    await writeLog(tx, now, {
      playerId: lot.high_bidder_id,
      action: actions.outBid,
      auction: lot,
      bid: lot.bid,
      price: lot.buyout,
      bidderId: newBidderId,
    });
  }

  // A seller's entry for a lot posted or withdrawn: its prices, with the fee and profit a buyout would give.
  #logForSeller(tx, lot, sellerId, action, now) {
    const fee = this.fee(lot.buyout);
    return writeLog(tx, now, { playerId: sellerId, action, auction: lot, bid: lot.bid, price: lot.buyout, fee, profit: lot.buyout - fee });
  }

  // The units and the money of a sale; resolves to the fee. buyerPays: what leaves the buyer's balance
  // now (nothing for a lot won, whose bid was held already). The sale itself is recorded last (see
  // #recordSale).
  async #paySale(tx, lot, { buyerId, price, now, buyerPays = 0 }) {
    const fee = this.fee(price);
    await addUnits(tx, buyerId, lot.item_id, lot.quantity, now);
    await tx.run('UPDATE market_players SET balance = balance - ?, buy_count = buy_count + 1, buy_amount = buy_amount + ? WHERE id = ?', [
      buyerPays,
      price,
      buyerId,
    ]);
    await tx.run(
      'UPDATE market_players SET balance = balance + ?, sold_count = sold_count + 1, sold_amount = sold_amount + ? WHERE id = ?',
      [price - fee, price - fee, lot.seller_id],
    );
    return fee;
  }

  // Records the sale for the price history, as the last change of its transaction: it locks the item's
  // day of sales, which every other sale of that item that day waits for, so the lock is held briefly.
  #recordSale(tx, lot, price, now) {
    return recordSale(tx, { auctionId: lot.id, itemId: lot.item_id, priceCents: price, quantity: lot.quantity, now });
  }

  // input: validated { gameId, itemId, durationDays, bidCents, buyoutCents, quantity } (lot totals).
  async create(sellerId, input) {
    if (this.rules.serverFunctions) return this.#createInOneCall(sellerId, input);
    const id = await this.storage.transaction(async (tx) => {
      const item = await tx.get('SELECT item_id FROM market_items WHERE item_id = ? AND game_id = ?', [input.itemId, input.gameId]);
      if (!item) throw notAnItemOfTheGame();
      await lockPlayers(tx, [sellerId]);
      // The time is read once the seller is locked, so the seller's log keeps the order of the changes.
      const now = this.rules.clock.now();
      if (!(await takeUnits(tx, sellerId, input.itemId, input.quantity, now))) throw tooFewUnits();
      const lot = {
        id: ulid(now),
        quantity: input.quantity,
        bid: input.bidCents,
        buyout: input.buyoutCents,
      };
      await tx.run(
        `INSERT INTO market_auctions (id, game_id, item_id, seller_id, quantity, bid, buyout, status, created_at, expires_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, 'open', ?, ?)`,
        [lot.id, input.gameId, input.itemId, sellerId, lot.quantity, lot.bid, lot.buyout, now, now + input.durationDays * this.rules.durationUnitMs],
      );
      await tx.run('UPDATE market_players SET posted_auctions_count = posted_auctions_count + 1 WHERE id = ?', [sellerId]);
      await this.#logForSeller(tx, lot, sellerId, actions.created, now);
      return lot.id;
    });
    return this.get(id);
  }

  // The new lot as one call of market_create (the rules of the transaction above), which also reads
  // the lot for the answer.
  async #createInOneCall(sellerId, input) {
    const now = this.rules.clock.now();
    const [{ outcome, lot }] = await this.storage.query('SELECT outcome, lot FROM market_create(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)', [
      sellerId,
      input.gameId,
      input.itemId,
      input.quantity,
      input.bidCents,
      input.buyoutCents,
      input.durationDays * this.rules.durationUnitMs,
      now,
      this.#wall,
      this.rules.feeRate,
      [ulid(now), ulid(now)],
    ]);
    if (outcome === 'no item') throw notAnItemOfTheGame();
    if (outcome === 'short') throw tooFewUnits();
    return auctionRecord(lot, this.rules.publicUrl);
  }

  async get(auctionId) {
    const row = await this.storage.read((tx) => tx.get(`${auctionSelect} WHERE a.id = ?`, [auctionId]));
    return row ? auctionRecord(row, this.rules.publicUrl) : null;
  }

  // Runs work(tx, lot, now) on the locked lot when it is open and not expired; settles it when it has
  // expired. Resolves to false when the lot is missing, closed or expired. The time is read after the
  // lock is held: a request that waited for the lock acts at the moment it got it, so it cannot act on a
  // lot that expired while it waited, and the log's times keep the order in which the changes were made.
  #onOpenLot(auctionId, work) {
    return this.storage.transaction(async (tx) => {
      const lot = await this.#lockLot(tx, auctionId);
      const now = this.rules.clock.now();
      if (!lot || lot.status !== 'open') return false;
      if (lot.expires_at <= now) {
        await this.#settle(tx, lot, now);
        return false;
      }
      return work(tx, lot, now);
    });
  }

  // Whether the clock is the wall clock: a server-side function then reads the time after its locks
  // from the database's clock (never before the service's reading).
  get #wall() {
    return this.rules.clock.wall === true;
  }

  // One call of a server-side function made by the migrations, as one statement. guard (optional):
  // { columns, columnParameters, condition, conditionParameters }, a subquery's columns and a condition
  // over them (alias g), checked in the same statement: the function runs only when it holds. Resolves
  // to { outcome, row }: the function's answer (null when the guard did not hold) and row the guard's
  // columns.
  async #oneStatement(call, parameters, guard) {
    if (!guard) {
      const [{ outcome }] = await this.storage.query(`SELECT ${call} AS outcome`, parameters);
      return { outcome, row: null };
    }
    const [row] = await this.storage.query(
      `SELECT g.*, CASE WHEN ${guard.condition} THEN ${call} END AS outcome FROM (SELECT ${guard.columns} OFFSET 0) g`,
      [...guard.conditionParameters, ...parameters, ...guard.columnParameters],
    );
    return { outcome: row.outcome, row };
  }

  // The bid as one call of market_bid, which keeps the rules of the path in bid() below. Outcome
  // 'accepted', 'refused' or 'expired' (a lot whose time is up, left to the caller to settle).
  bidInOneCall(bidderId, auctionId, amountCents, guard = null) {
    const now = this.rules.clock.now();
    return this.#oneStatement('market_bid(?, ?, ?, ?, ?, ?)', [auctionId, bidderId, amountCents, now, this.#wall, [ulid(now), ulid(now)]], guard);
  }

  // The buyout as one call of market_buyout, which keeps the rules of the path in buyout() below;
  // outcomes as for bidInOneCall.
  buyoutInOneCall(buyerId, auctionId, guard = null) {
    const now = this.rules.clock.now();
    return this.#oneStatement(
      'market_buyout(?, ?, ?, ?, ?, ?)',
      [auctionId, buyerId, now, this.#wall, this.rules.feeRate, [ulid(now), ulid(now), ulid(now)]],
      guard,
    );
  }

  async bid(bidderId, auctionId, amountCents) {
    if (this.rules.serverFunctions) {
      // A lot whose time is up is left to the path below, which settles it.
      const { outcome } = await this.bidInOneCall(bidderId, auctionId, amountCents);
      if (outcome !== 'expired') return outcome === 'accepted';
    }
    return this.#onOpenLot(auctionId, async (tx, lot, now) => {
      if (lot.seller_id === bidderId || amountCents <= lot.bid || amountCents >= lot.buyout) return false;
      const players = await lockPlayers(tx, [bidderId, lot.high_bidder_id]);
      const raisingOwn = lot.high_bidder_id === bidderId;
      const needed = raisingOwn ? amountCents - lot.bid : amountCents;
      if (!players.has(bidderId) || players.get(bidderId).balance < needed) return false;
      if (!raisingOwn) await this.#releaseBid(tx, lot, now, bidderId);
      await addBalance(tx, bidderId, -needed);
      await tx.run('UPDATE market_auctions SET bid = ?, high_bidder_id = ? WHERE id = ?', [amountCents, bidderId, lot.id]);
      await writeLog(tx, now, {
        playerId: bidderId,
        action: actions.bid,
        auction: lot,
        bid: amountCents,
        price: lot.buyout,
        bidderId,
      });
      return true;
    });
  }

  async buyout(buyerId, auctionId) {
    if (this.rules.serverFunctions) {
      const { outcome } = await this.buyoutInOneCall(buyerId, auctionId);
      if (outcome !== 'expired') return outcome === 'accepted';
    }
    return this.#onOpenLot(auctionId, async (tx, lot, now) => {
      if (lot.seller_id === buyerId) return false;
      const players = await lockPlayers(tx, [buyerId, lot.seller_id, lot.high_bidder_id]);
      const held = lot.high_bidder_id === buyerId ? lot.bid : 0;
      if (!players.has(buyerId) || players.get(buyerId).balance + held < lot.buyout) return false;
      if (held === 0) await this.#releaseBid(tx, lot, now);
      const fee = await this.#paySale(tx, lot, { buyerId, price: lot.buyout, now, buyerPays: lot.buyout - held });
      await this.#closeLot(tx, lot, 'sold', { buyerId, fee, now });
      await writeLog(tx, now, { playerId: buyerId, action: actions.buyout, auction: lot, price: lot.buyout, buyerId });
      await writeLog(tx, now, {
        playerId: lot.seller_id,
        action: actions.sold,
        auction: lot,
        price: lot.buyout,
        fee,
        profit: lot.buyout - fee,
        buyerId,
      });
      await this.#recordSale(tx, lot, lot.buyout, now);
      return true;
    });
  }

  cancel(sellerId, auctionId) {
    return this.#onOpenLot(auctionId, async (tx, lot, now) => {
      if (lot.seller_id !== sellerId) return false;
      await lockPlayers(tx, [lot.seller_id, lot.high_bidder_id]);
      await this.#releaseBid(tx, lot, now);
      await addUnits(tx, lot.seller_id, lot.item_id, lot.quantity, now);
      await this.#closeLot(tx, lot, 'cancelled', { now });
      await this.#logForSeller(tx, lot, sellerId, actions.cancelled, now);
      return true;
    });
  }

  async #settle(tx, lot, now) {
    await lockPlayers(tx, [lot.seller_id, lot.high_bidder_id]);
    if (!lot.high_bidder_id) {
      await addUnits(tx, lot.seller_id, lot.item_id, lot.quantity, now);
      await this.#closeLot(tx, lot, 'expired', { now });
      await writeLog(tx, now, { playerId: lot.seller_id, action: actions.expired, auction: lot, bid: lot.bid, price: lot.buyout });
      return;
    }
    const winnerId = lot.high_bidder_id;
    const fee = await this.#paySale(tx, lot, { buyerId: winnerId, price: lot.bid, now });
    await this.#closeLot(tx, lot, 'won', { buyerId: winnerId, fee, now });
    await writeLog(tx, now, { playerId: winnerId, action: actions.wonBid, auction: lot, bid: lot.bid, price: lot.bid, bidderId: winnerId });
    await writeLog(tx, now, {
      playerId: lot.seller_id,
      action: actions.soldBid,
      auction: lot,
      bid: lot.bid,
      price: lot.bid,
      fee,
      profit: lot.bid - fee,
      bidderId: winnerId,
      buyerId: winnerId,
    });
    await this.#recordSale(tx, lot, lot.bid, now);
  }

  // Settles up to `limit` lots whose time is up, each in its own transaction. Several processes may
  // run this at once: a lot already settled by another is skipped. Resolves to the number settled.
  async settleDue(limit = 100) {
    const now = this.rules.clock.now();
    const due = await this.storage.read((tx) =>
      tx.all(`SELECT id FROM market_auctions WHERE status = 'open' AND expires_at <= ? ORDER BY expires_at LIMIT ?`, [now, limit]),
    );
    let settled = 0;
    for (const { id } of due) {
      const done = await this.storage.transaction(async (tx) => {
        const lot = await this.#lockLot(tx, id);
        const settledAt = this.rules.clock.now();
        if (!lot || lot.status !== 'open' || lot.expires_at > settledAt) return false;
        await this.#settle(tx, lot, settledAt);
        return true;
      });
      if (done) settled++;
    }
    return settled;
  }

  // Open lots, newest first. filter: { itemName (part of the name, any case), gameId, sellerId }.
  // changes: the storage's change count when the caller read it already (before anything else).
  async list(filter, { limit, nextToken, changes: changesRead }) {
    const after = this.rules.pageTokens.decode('auctions', nextToken);
    const now = this.rules.clock.now();
    // Read before the rows: a change committed meanwhile makes the next look a miss, never a stale hit.
    const changes = changesRead ?? (await this.storage.changeCount());
    const key = JSON.stringify([filter.itemName, filter.gameId, filter.sellerId, after, limit, this.rules.publicUrl]);
    const fits = (entry) => entry && entry.changes === changes && now >= entry.from && now < entry.until;
    const kept = this.pages.get(key);
    if (fits(kept)) return kept.page;
    // A read of this page at the same change count is on its way: nothing was committed between its
    // start and this request, so its rows are this request's rows too (when no lot on them has
    // expired since). Requests that arrive together then cost one read instead of one each.
    const pending = this.pageReads.get(key);
    if (pending && pending.changes === changes) {
      const shared = await pending.done;
      if (fits(shared)) return shared.page;
    }
    const reading = this.#readPage(filter, { after, limit, now, changes, key });
    const read = { changes, done: reading.catch(() => null) };
    this.pageReads.set(key, read);
    try {
      return (await reading).page;
    } finally {
      if (this.pageReads.get(key) === read) this.pageReads.delete(key);
    }
  }

  // Reads one page of lots and keeps it in `pages`; resolves to what it kept.
  async #readPage(filter, { after, limit, now, changes, key }) {
    // "+a.expires_at" keeps SQLite from picking the expiry index: walking the (status, created_at, id)
    // index in order reads one page of rows instead of sorting every open lot.
    const conditions = ["a.status = 'open'", '+a.expires_at > ?'];
    const params = [now];
    if (filter.itemName) {
      conditions.push("LOWER(i.item_name) LIKE ? ESCAPE '\\'");
      params.push(`%${filter.itemName.toLowerCase().replace(/[\\%_]/g, (c) => `\\${c}`)}%`);
    }
    if (filter.gameId) {
      conditions.push('a.game_id = ?');
      params.push(filter.gameId);
    }
    if (filter.sellerId) {
      conditions.push('a.seller_id = ?');
      params.push(filter.sellerId);
    }
    if (after) {
      conditions.push('(a.created_at < ? OR (a.created_at = ? AND a.id < ?))');
      params.push(after[0], after[0], after[1]);
    }
    const rows = await this.storage.read((tx) =>
      tx.all(`${auctionSelect} WHERE ${conditions.join(' AND ')} ORDER BY a.created_at DESC, a.id DESC LIMIT ?`, [
        ...params,
        limit + 1,
      ]),
    );
    // Rows just as they were when the page was last kept (a commit elsewhere changed nothing on it):
    // the kept answer is given again, so its text, written once, is too. The page kept last is the
    // one to compare with, as other reads of it may have finished while this one was on its way.
    const kept = this.pages.get(key);
    let answer = kept && sameRows(kept.rows, rows) ? kept.page : null;
    if (!answer) {
      const page = this.rules.pageTokens.page('auctions', rows, limit, (row) => [row.created_at, row.id]);
      answer = { nextToken: page.nextToken, auctions: page.items.map((row) => auctionRecord(row, this.rules.publicUrl)) };
    }
    // Time only takes lots away: the page holds until one of the rows read (the one past the page too,
    // which decides the next-page token) expires.
    const until = rows.reduce((first, row) => Math.min(first, row.expires_at), Infinity);
    const entry = { changes, from: now, until, page: answer, rows };
    if (this.pages.size >= pageCacheSize) this.pages.delete(this.pages.keys().next().value);
    this.pages.set(key, entry);
    return entry;
  }
}
