// Inventories: how many units of each game item a player holds outside the lots in escrow. The game
// writes its counts (absolute, not deltas); the marketplace moves units into and out of escrow.
// Lists show the most recently changed holdings first, so a count the marketplace changed is always on
// the first page that the game fetches.
import { badInput } from './Arguments.js';
import { gameItemRecord } from './Records.js';

export async function addUnits(tx, playerId, itemId, units, now) {
  await tx.run(
    `INSERT INTO market_inventory (player_id, item_id, item_count, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (player_id, item_id) DO UPDATE
       SET item_count = market_inventory.item_count + excluded.item_count, updated_at = excluded.updated_at`,
    [playerId, itemId, units, now],
  );
}

// Takes units out of the holding; resolves to false (and changes nothing) when fewer are held.
export async function takeUnits(tx, playerId, itemId, units, now) {
  const held = await tx.get(
    `SELECT item_count FROM market_inventory WHERE player_id = ? AND item_id = ?${tx.forUpdate}`,
    [playerId, itemId],
  );
  if (!held || held.item_count < units) return false;
  await tx.run('UPDATE market_inventory SET item_count = item_count - ?, updated_at = ? WHERE player_id = ? AND item_id = ?', [
    units,
    now,
    playerId,
    itemId,
  ]);
  return true;
}

// Sets absolute counts of items of one game: [{ itemId, count }]. Every item must belong to the game,
// else nothing is stored. A repeated item keeps its last count. A count that does not change keeps the
// holding's place in the lists.
export async function setCounts(tx, playerId, gameId, entries, now) {
  const known = new Set((await tx.all('SELECT item_id FROM market_items WHERE game_id = ?', [gameId])).map((row) => row.item_id));
  if (known.size === 0) throw badInput('gameId is not a game of this marketplace');
  const counts = new Map();
  for (const { itemId, count } of entries) {
    if (!known.has(itemId)) throw badInput(`itemId ${itemId} is not an item of this game`);
    counts.set(itemId, count);
  }
  for (const itemId of [...counts.keys()].sort()) {
    const count = counts.get(itemId);
    await tx.run(
      `INSERT INTO market_inventory (player_id, item_id, item_count, updated_at) VALUES (?, ?, ?, ?)
       ON CONFLICT (player_id, item_id) DO UPDATE
         SET updated_at = CASE WHEN market_inventory.item_count = excluded.item_count
                               THEN market_inventory.updated_at ELSE ? END,
             item_count = excluded.item_count`,
      [playerId, itemId, count, count === 0 ? 0 : now, now],
    );
  }
}

export async function listInventory(tx, player, { gameId, limit, nextToken, pageTokens, publicUrl }) {
  const after = pageTokens.decode('inventory', nextToken);
  const params = [player.id];
  let where = 'v.player_id = ?';
  if (gameId) {
    where += ' AND i.game_id = ?';
    params.push(gameId);
  }
  if (after) {
    where += ' AND (v.updated_at < ? OR (v.updated_at = ? AND v.item_id < ?))';
    params.push(after[0], after[0], after[1]);
  }
  const rows = await tx.all(
    `SELECT v.item_id, v.item_count, v.updated_at, i.item_name, i.description, g.name AS game_name
     FROM market_inventory v
     JOIN market_items i ON i.item_id = v.item_id
     JOIN market_games g ON g.id = i.game_id
     WHERE ${where}
     ORDER BY v.updated_at DESC, v.item_id DESC LIMIT ?`,
    [...params, limit + 1],
  );
  const page = pageTokens.page('inventory', rows, limit, (row) => [row.updated_at, row.item_id]);
  return {
    nextToken: page.nextToken,
    inventory: page.items.map((row) => ({
      itemCount: row.item_count,
      username: player.username,
      gameItem: gameItemRecord(row, publicUrl),
    })),
  };
}
