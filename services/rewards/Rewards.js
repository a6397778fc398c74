// Crediting a reward: one transaction that checks the view ticket, the rate limit and the player, then
// marks the ticket redeemed, records the credit and adds the amount to the player's balance. Any refusal
// changes nothing, so a rate-limited ticket can still be redeemed later while it is good.
import { checkViewTicket, markRedeemed } from '../common/viewTickets.js';
import { addBalance, lockPlayers } from '../marketplace/Players.js';
import { toCents } from '../marketplace/Money.js';

export const rewardMigrations = [
  {
    id: 'rewards/001-credits',
    sql: `CREATE TABLE reward_credits (
      ticket_digest TEXT PRIMARY KEY,
      player_id TEXT NOT NULL,
      cents BIGINT NOT NULL,
      credited_at BIGINT NOT NULL
    )`,
  },
  { id: 'rewards/002-credits-by-player', sql: 'CREATE INDEX reward_credits_player ON reward_credits (player_id, credited_at)' },
];

export class Rewards {
  constructor({ storage, clock, settings }) {
    this.storage = storage;
    this.clock = clock;
    this.settings = settings;
  }

  // { ok: true, cents, balanceCents } (the balance after the credit) or { ok: false, reason } with the reasons of checkViewTicket, plus 'limit' and
  // 'player' (no marketplace player of that id).
  credit(playerId, ticket) {
    const now = this.clock.now();
    return this.storage.transaction(async (tx) => {
      const players = await lockPlayers(tx, [playerId]);
      if (!players.has(playerId)) return { ok: false, reason: 'noPlayer' };
      const checked = await checkViewTicket(tx, ticket, { playerId, now });
      if (!checked.ok) return checked;
      const since = now - this.settings.rewardLimitWindowSeconds * 1000;
      const recent = await tx.get('SELECT COUNT(*) AS count FROM reward_credits WHERE player_id = ? AND credited_at > ?', [
        playerId,
        since,
      ]);
      if (Number(recent.count) >= this.settings.rewardLimitCount) return { ok: false, reason: 'limit' };
      const cents = toCents(this.settings.rewardAmount);
      await markRedeemed(tx, checked.digest, now);
      await tx.run('INSERT INTO reward_credits (ticket_digest, player_id, cents, credited_at) VALUES (?, ?, ?, ?)', [
        checked.digest,
        playerId,
        cents,
        now,
      ]);
      await addBalance(tx, playerId, cents);
      const after = await tx.get('SELECT balance FROM market_players WHERE id = ?', [playerId]);
      return { ok: true, cents, balanceCents: Number(after.balance) };
    });
  }
}
