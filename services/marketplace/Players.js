// Marketplace players: made from the verified token the first time a user calls (or by the user pool at
// sign-up through ensurePlayer), with a starting balance. Profiles are answered in the shapes the
// client reads; a player's balance and open bids are shown to that player only.
import { toAmount } from './Money.js';

export const defaultTitle = 'Rookie Pilot';

const iso = (ms) => new Date(ms).toISOString();

export function pictureUrls(publicUrl, playerId) {
  return {
    imageUrl: `${publicUrl}/pictures/players/${encodeURIComponent(playerId)}.png`,
    backgroundImageUrl: `${publicUrl}/pictures/backgrounds/${encodeURIComponent(playerId)}.png`,
  };
}

// The twelve public members of a player, from a row of market_players (columns may carry a prefix).
export function publicProfile(row, publicUrl, prefix = '') {
  const id = row[`${prefix}id`];
  if (id === null || id === undefined) return null;
  return {
    id,
    name: row[`${prefix}name`],
    screenName: row[`${prefix}screen_name`],
    title: row[`${prefix}title`],
    createdAt: iso(row[`${prefix}created_at`]),
    buyCount: row[`${prefix}buy_count`],
    buyAmount: toAmount(row[`${prefix}buy_amount`]),
    soldCount: row[`${prefix}sold_count`],
    soldAmount: toAmount(row[`${prefix}sold_amount`]),
    postedAuctionsCount: row[`${prefix}posted_auctions_count`],
    ...pictureUrls(publicUrl, id),
  };
}

export const profileColumns = (alias, prefix) =>
  ['id', 'name', 'screen_name', 'title', 'created_at', 'buy_count', 'buy_amount', 'sold_count', 'sold_amount',
    'posted_auctions_count']
    .map((column) => `${alias}.${column} AS ${prefix}${column}`)
    .join(', ');

// Makes the player if it does not exist yet; returns nothing. The screen name is the user name, made
// unique with a piece of the user id when another player already holds it.
export async function ensurePlayer(tx, { id, username, name }, { now, starterBalanceCents }) {
  const existing = await tx.get('SELECT id FROM market_players WHERE id = ?', [id]);
  if (existing) return;
  const taken = await tx.get('SELECT id FROM market_players WHERE screen_name = ?', [username]);
  const screenName = taken ? `${username}-${id.replace(/[^0-9A-Za-z]/g, '').slice(0, 8)}` : username;
  await tx.run(
    `INSERT INTO market_players (id, username, screen_name, name, title, titles, role, balance, created_at)
     VALUES (?, ?, ?, ?, ?, ?, 'player', ?, ?) ON CONFLICT (id) DO NOTHING`,
    [id, username, screenName, name || username, defaultTitle, JSON.stringify([defaultTitle]), starterBalanceCents, now],
  );
}

// Locks the players (in id order, so two transactions never wait on each other in a circle) and returns
// them by id, in one statement: rows are locked in the order the statement returns them.
export async function lockPlayers(tx, ids) {
  const unique = [...new Set(ids.filter(Boolean))].sort();
  if (unique.length === 0) return new Map();
  const rows = await tx.all(
    `SELECT * FROM market_players WHERE id IN (${unique.map(() => '?').join(', ')}) ORDER BY id${tx.forUpdate}`,
    unique,
  );
  return new Map(rows.map((row) => [row.id, row]));
}

export function addBalance(tx, playerId, cents) {
  return tx.run('UPDATE market_players SET balance = balance + ? WHERE id = ?', [cents, playerId]);
}

// Adds to the balance of a player, for rewards. Resolves to false when there is no such player.
export async function creditPlayer(storage, playerId, cents) {
  return storage.transaction(async (tx) => {
    const players = await lockPlayers(tx, [playerId]);
    if (!players.has(playerId)) return false;
    await addBalance(tx, playerId, cents);
    return true;
  });
}

async function openBids(tx, playerId) {
  return tx.get(
    `SELECT COUNT(*) AS bids, COALESCE(SUM(bid), 0) AS amount FROM market_auctions
     WHERE high_bidder_id = ? AND status = 'open'`,
    [playerId],
  );
}

// The full profile (GetMyProfile shape). Balance and open bids are filled only when the viewer is the
// player; for anyone else they are null.
export async function profileOf(tx, row, { viewerId, publicUrl }) {
  const own = row.id === viewerId;
  const bids = own ? await openBids(tx, row.id) : null;
  return {
    ...publicProfile(row, publicUrl),
    titles: JSON.parse(row.titles),
    role: row.role,
    balance: own ? toAmount(row.balance) : null,
    activeBids: own ? Number(bids.bids) : null,
    activeBidAmount: own ? toAmount(Number(bids.amount)) : null,
  };
}
