// The activity log: one entry per player and event (bids placed and lost, lots won, bought, sold,
// created, cancelled and expired), each with the amounts of the lot, the house fee and the profit.
// The lot's seller, item and times are read from the lot itself.
import { ulid } from '../common/ids.js';
import { amountText, toAmount } from './Money.js';
import { profileColumns, publicProfile } from './Players.js';
import { gameItemRecord, iso } from './Records.js';

export const actions = Object.freeze({
  bid: 'Bid',
  outBid: 'Out-Bid',
  wonBid: 'Won-Bid',
  soldBid: 'Sold-Bid',
  buyout: 'Buyout',
  sold: 'Sold',
  created: 'Create-Auction',
  cancelled: 'Cancel Auction',
  expired: 'Expired',
});

// entry: { playerId, action, auction (row), bid (cents or null), price, fee, profit, bidderId, buyerId }
export function writeLog(tx, now, entry) {
  return tx.run(
    `INSERT INTO market_logs (id, player_id, action, auction_id, bid, price, fee, profit, quantity, bidder_id,
                              buyer_id, created_at)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    [
      ulid(now),
      entry.playerId,
      entry.action,
      entry.auction.id,
      entry.bid ?? null,
      entry.price,
      entry.fee ?? 0,
      entry.profit ?? 0,
      entry.auction.quantity,
      entry.bidderId ?? null,
      entry.buyerId ?? null,
      now,
    ],
  );
}

const logSelect = `
  SELECT l.id, l.action, l.bid, l.price, l.fee, l.profit, l.quantity, l.created_at,
         a.item_id, a.created_at AS auction_created_at, a.expires_at, i.item_name, i.description,
         g.name AS game_name,
         ${profileColumns('s', 's_')}, ${profileColumns('b', 'b_')}, ${profileColumns('u', 'u_')}
  FROM market_logs l
  JOIN market_auctions a ON a.id = l.auction_id
  JOIN market_items i ON i.item_id = a.item_id
  JOIN market_games g ON g.id = a.game_id
  JOIN market_players s ON s.id = a.seller_id
  LEFT JOIN market_players b ON b.id = l.bidder_id
  LEFT JOIN market_players u ON u.id = l.buyer_id`;

function logRecord(row, publicUrl) {
  return {
    id: row.id,
    action: row.action,
    timestamp: iso(row.created_at),
    fee: toAmount(row.fee),
    profit: toAmount(row.profit),
    buyer: publicProfile(row, publicUrl, 'u_'),
    auctionItem: {
      bid: row.bid === null ? null : toAmount(row.bid),
      buyout: amountText(row.price),
      quantity: String(row.quantity),
      createdAt: iso(row.auction_created_at),
      expiration: iso(row.expires_at),
      sellerProfile: publicProfile(row, publicUrl, 's_'),
      highBidderProfile: publicProfile(row, publicUrl, 'b_'),
      gameItem: gameItemRecord(row, publicUrl),
    },
  };
}

// Newest first.
export async function listLogs(tx, playerId, { limit, nextToken, pageTokens, publicUrl }) {
  const after = pageTokens.decode('logs', nextToken);
  const rows = await tx.all(
    `${logSelect}
     WHERE l.player_id = ? ${after ? 'AND (l.created_at < ? OR (l.created_at = ? AND l.id < ?))' : ''}
     ORDER BY l.created_at DESC, l.id DESC LIMIT ?`,
    after ? [playerId, after[0], after[0], after[1], limit + 1] : [playerId, limit + 1],
  );
  const page = pageTokens.page('logs', rows, limit, (row) => [row.created_at, row.id]);
  return { logs: page.items.map((row) => logRecord(row, publicUrl)), nextToken: page.nextToken };
}
