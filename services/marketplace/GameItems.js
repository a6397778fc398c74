// The catalogue of a game's items, in catalogue order, a page at a time.
import { gameItemRecord } from './Records.js';

export async function listGameItems(tx, gameId, { limit, nextToken, pageTokens, publicUrl }) {
  const after = pageTokens.decode('items', nextToken);
  const rows = await tx.all(
    `SELECT i.item_id, i.item_name, i.description, i.sort_order, g.name AS game_name
     FROM market_items i JOIN market_games g ON g.id = i.game_id
     WHERE i.game_id = ? ${after ? 'AND (i.sort_order > ? OR (i.sort_order = ? AND i.item_id > ?))' : ''}
     ORDER BY i.sort_order, i.item_id LIMIT ?`,
    after ? [gameId, after[0], after[0], after[1], limit + 1] : [gameId, limit + 1],
  );
  const page = pageTokens.page('items', rows, limit, (row) => [row.sort_order, row.item_id]);
  return { nextToken: page.nextToken, gameItems: page.items.map((row) => gameItemRecord(row, publicUrl)) };
}
