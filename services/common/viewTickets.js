// One-time view tickets: the ad network hands one out when a rewarded view completes, and the reward
// verification redeems it once to credit the viewer. The two services meet only in the shared storage.
// A ticket is a random 32-byte value given to the player; storage keeps only its SHA-256 digest, so
// neither the database nor a log line can be replayed as a ticket.
import crypto from 'node:crypto';

export const viewTicketMigrations = [
  {
    id: 'common/001-ad-view-tickets',
    sql: `CREATE TABLE ad_view_tickets (
      digest TEXT PRIMARY KEY,
      player_id TEXT NOT NULL,
      unit TEXT NOT NULL,
      issued_at BIGINT NOT NULL,
      expires_at BIGINT NOT NULL,
      redeemed_at BIGINT
    )`,
  },
];

const ticketPattern = /^[A-Za-z0-9_-]{43}$/;

export function ticketDigest(ticket) {
  return crypto.createHash('sha256').update(ticket, 'utf8').digest('hex');
}

// Stores a new ticket for `playerId`'s completed view of `unit`; resolves to the ticket text.
export async function issueViewTicket(storage, { playerId, unit, now, lifetimeMs }) {
  const ticket = crypto.randomBytes(32).toString('base64url');
  await storage.transaction((tx) =>
    tx.run('INSERT INTO ad_view_tickets (digest, player_id, unit, issued_at, expires_at) VALUES (?, ?, ?, ?, ?)', [
      ticketDigest(ticket),
      playerId,
      unit,
      now,
      now + lifetimeMs,
    ]),
  );
  return ticket;
}

// Inside the caller's transaction: locks the ticket and tells whether `playerId` may redeem it now:
// { ok: true, digest } or { ok: false, reason } with reason unknown (forged or malformed), player (issued
// to someone else), redeemed (replayed) or expired. Marking it redeemed is markRedeemed's job.
export async function checkViewTicket(tx, ticket, { playerId, now }) {
  if (typeof ticket !== 'string' || !ticketPattern.test(ticket)) return { ok: false, reason: 'unknown' };
  const digest = ticketDigest(ticket);
  const row = await tx.get(`SELECT * FROM ad_view_tickets WHERE digest = ?${tx.forUpdate}`, [digest]);
  if (!row) return { ok: false, reason: 'unknown' };
  if (row.player_id !== playerId) return { ok: false, reason: 'player' };
  if (row.redeemed_at !== null && row.redeemed_at !== undefined) return { ok: false, reason: 'redeemed' };
  if (Number(row.expires_at) <= now) return { ok: false, reason: 'expired' };
  return { ok: true, digest, unit: row.unit };
}

export function markRedeemed(tx, digest, now) {
  return tx.run('UPDATE ad_view_tickets SET redeemed_at = ? WHERE digest = ? AND redeemed_at IS NULL', [now, digest]);
}
