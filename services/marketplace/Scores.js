// High scores per player and game. A stored score only ever rises; the leaderboard lists the best
// scores of a game, highest first (earlier holders of an equal score first).
import { profileColumns, publicProfile } from './Players.js';

export async function myScore(tx, playerId, gameId) {
  const row = await tx.get('SELECT score FROM market_scores WHERE player_id = ? AND game_id = ?', [playerId, gameId]);
  return row ? row.score : 0;
}

export function raiseScore(tx, playerId, gameId, score, now) {
  return tx.run(
    `INSERT INTO market_scores (player_id, game_id, score, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (player_id, game_id) DO UPDATE
       SET updated_at = CASE WHEN excluded.score > market_scores.score
                             THEN excluded.updated_at ELSE market_scores.updated_at END,
           score = CASE WHEN excluded.score > market_scores.score
                        THEN excluded.score ELSE market_scores.score END`,
    [playerId, gameId, score, now],
  );
}

export async function leaderboard(tx, gameId, { size, publicUrl }) {
  const rows = await tx.all(
    `SELECT c.score, ${profileColumns('p', 'p_')}
     FROM market_scores c JOIN market_players p ON p.id = c.player_id
     WHERE c.game_id = ?
     ORDER BY c.score DESC, c.updated_at ASC, c.player_id ASC LIMIT ?`,
    [gameId, size],
  );
  return rows.map((row) => ({ score: row.score, username: publicProfile(row, publicUrl, 'p_') }));
}
