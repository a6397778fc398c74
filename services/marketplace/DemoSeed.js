// Demo data for a first start: a few players with holdings, scores and running lots (some with bids),
// so the marketplace looks lived in. Applied once per database: the process that makes the first demo
// player seeds the rest; any other finds it made and leaves it.
import { ulid } from '../common/ids.js';
import { toCents } from './Money.js';
import { gameIds } from './migrations.js';
import { dayMs, recordSale } from './PriceHistory.js';

const pilots = [
  { name: 'Skyhawk', title: 'Squadron Leader', score: 48200, balance: 420 },
  { name: 'RustyBaron', title: 'Scrap Baron', score: 39150, balance: 260 },
  { name: 'NightOwl', title: 'Night Raider', score: 35500, balance: 310 },
  { name: 'Maverick', title: 'Wingman', score: 22840, balance: 180 },
  { name: 'AceOfSpades', title: 'Rookie Pilot', score: 12010, balance: 95 },
];

export const demoPlayerId = (name) => `demo-${name.toLowerCase()}`;

export async function seedDemoData(marketplace, storage, clock) {
  const gameId = gameIds[0];
  const now = clock.now();
  const claimed = await storage.transaction(async (tx) => {
    const pilot = pilots[0];
    const made = await tx.run(
      `INSERT INTO market_players (id, username, screen_name, name, title, titles, role, balance, created_at)
       VALUES (?, ?, ?, ?, ?, ?, 'player', ?, ?) ON CONFLICT DO NOTHING`,
      [demoPlayerId(pilot.name), pilot.name, pilot.name, pilot.name, pilot.title, JSON.stringify([pilot.title]), toCents(pilot.balance), now],
    );
    return made.changes === 1;
  });
  if (!claimed) return;

  const items = await storage.read((tx) => tx.all('SELECT item_id FROM market_items WHERE game_id = ? ORDER BY sort_order', [gameId]));
  const root = marketplace.rootValue();
  for (const [index, pilot] of pilots.entries()) {
    const viewer = await marketplace.viewer({ sub: demoPlayerId(pilot.name), username: pilot.name });
    await storage.transaction((tx) =>
      tx.run('UPDATE market_players SET balance = ?, title = ?, titles = ? WHERE id = ?', [
        toCents(pilot.balance),
        pilot.title,
        JSON.stringify([pilot.title]),
        viewer.id,
      ]),
    );
    const holdings = items.map((item, itemIndex) => ({ itemId: item.item_id, itemCount: 5 + ((itemIndex * 7 + index * 11) % 40) }));
    await root.pushInventory({ gameId, inventoryDelta: holdings }, { viewer });
    await root.setHighScore({ gameId, score: pilot.score }, { viewer });
    for (let lot = 0; lot < 3; lot++) {
      const item = items[(index * 5 + lot * 3) % items.length];
      await root.createAuction(
        {
          newAuction: {
            gameId,
            itemId: item.item_id,
            auctionDuration: [1, 3, 7][lot],
            bid: 1 + index * 0.5 + lot,
            buyout: 4 + index + lot * 2.5,
            quantity: 2 + ((index + lot) % 5),
          },
        },
        { viewer },
      );
    }
  }
  await seedDemoSales(storage, gameId, items, now);
  // A few bids between the demo pilots, so some lots show a highest bidder.
  const lots = await marketplace.auctions.list({ gameId }, { limit: 100 });
  for (const [index, lot] of lots.auctions.entries()) {
    if (index % 3 !== 0) continue;
    const bidder = pilots.find((pilot) => demoPlayerId(pilot.name) !== lot.sellerProfile.id);
    await marketplace.auctions.bid(demoPlayerId(bidder.name), lot.id, toCents(lot.bid + 0.5));
  }
}

// A month of past sales between the demo pilots for the first items, so their price charts have
// something to show: closed lots with their sales only (balances and holdings stay as seeded). One
// item has a day with a sale far above its usual price.
async function seedDemoSales(storage, gameId, items, now) {
  const pilotIds = pilots.map((pilot) => demoPlayerId(pilot.name));
  await storage.transaction(async (tx) => {
    for (let itemIndex = 0; itemIndex < 6; itemIndex++) {
      const item = items[itemIndex];
      const base = 2 + itemIndex * 1.5;
      for (let daysAgo = 29; daysAgo >= 0; daysAgo--) {
        if ((daysAgo + itemIndex) % 4 === 1) continue; // some days without sales
        const sales = 1 + ((daysAgo * 7 + itemIndex) % 3);
        for (let n = 0; n < sales; n++) {
          const at = now - daysAgo * dayMs - (n + 1) * 3_600_000;
          const quantity = 1 + ((daysAgo + n) % 4);
          const swing = 1 + 0.25 * Math.sin((daysAgo + n * 3 + itemIndex) / 3);
          const outlier = itemIndex === 0 && daysAgo === 10 && n === 0 ? 6 : 1;
          const price = toCents(base * swing * outlier * quantity);
          const seller = pilotIds[(daysAgo + n) % pilotIds.length];
          const buyer = pilotIds[(daysAgo + n + 1) % pilotIds.length];
          const id = ulid(at);
          await tx.run(
            `INSERT INTO market_auctions (id, game_id, item_id, seller_id, quantity, bid, buyout, buyer_id, status, created_at,
                                          expires_at, closed_at)
             VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'sold', ?, ?, ?)`,
            [id, gameId, item.item_id, seller, quantity, Math.max(1, Math.round(price / 2)), price, buyer, at - dayMs, at + dayMs, at],
          );
          await recordSale(tx, { auctionId: id, itemId: item.item_id, priceCents: price, quantity, now: at });
        }
      }
    }
  });
}
