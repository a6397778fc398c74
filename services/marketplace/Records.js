// The SQL that reads lots and the mapping of their rows to the answer shapes of the client (Auction,
// GameItem). Lots are always read joined with their item, game, seller and highest bidder.
import { toAmount } from './Money.js';
import { profileColumns, publicProfile } from './Players.js';

export const iso = (ms) => new Date(ms).toISOString();

export const auctionSelect = `
  SELECT a.id, a.game_id, a.item_id, a.quantity, a.bid, a.buyout, a.status, a.created_at, a.expires_at,
         i.item_name, i.description, g.name AS game_name,
         ${profileColumns('s', 's_')}, ${profileColumns('h', 'h_')}
  FROM market_auctions a
  JOIN market_items i ON i.item_id = a.item_id
  JOIN market_games g ON g.id = a.game_id
  JOIN market_players s ON s.id = a.seller_id
  LEFT JOIN market_players h ON h.id = a.high_bidder_id`;

export function gameItemRecord(row, publicUrl) {
  return {
    itemId: row.item_id,
    itemName: row.item_name,
    description: row.description,
    gameName: row.game_name,
    imageUrl: `${publicUrl}/pictures/items/${encodeURIComponent(row.item_id)}.png`,
  };
}

export function auctionRecord(row, publicUrl) {
  return {
    id: row.id,
    bid: toAmount(row.bid),
    buyout: toAmount(row.buyout),
    quantity: row.quantity,
    createdAt: iso(row.created_at),
    expiration: iso(row.expires_at),
    gameItem: gameItemRecord(row, publicUrl),
    sellerProfile: publicProfile(row, publicUrl, 's_'),
    highBidderProfile: publicProfile(row, publicUrl, 'h_'),
  };
}
