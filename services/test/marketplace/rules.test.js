// The marketplace's rules, through the GraphQL endpoint (SQLite, or PostgreSQL with DATABASE_URL).
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import { gameId, iron, player, startMarket, wood } from '../support/marketHarness.js';

let market;
let round = 0;
let seller;
let alice;
let bob;

before(async () => {
  market = await startMarket();
});
after(() => market.close());

// Fresh players for every test, so tests never see each other's lots.
beforeEach(async () => {
  round++;
  seller = player(market, `seller${round}`);
  alice = player(market, `alice${round}`);
  bob = player(market, `bob${round}`);
  await seller.setItems({ [wood]: 10, [iron]: 4 });
});

const day = 24 * 3600 * 1000;

test('a new player starts with the starting balance and nothing held', async () => {
  assert.deepEqual(await alice.profile(), {
    id: alice.id, balance: 100, activeBids: 0, activeBidAmount: 0,
    buyCount: 0, buyAmount: 0, soldCount: 0, soldAmount: 0, postedAuctionsCount: 0,
  });
});

test('creating a lot moves its units into escrow and prices the whole lot', async () => {
  const lot = await seller.sell({ quantity: 4, bid: 1.25, buyout: 2.5, days: 3 });
  assert.deepEqual({ bid: lot.bid, buyout: lot.buyout, quantity: lot.quantity }, { bid: 5, buyout: 10, quantity: 4 });
  assert.equal(Date.parse(lot.expiration) - market.clock.now(), 3 * day);
  assert.equal(await seller.count(wood), 6);
  assert.equal((await seller.profile()).postedAuctionsCount, 1);
  const code = await market.errorCode(
    seller.token,
    `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 1, bid: 1, buyout: 2, quantity: 7}) { id } }`,
  );
  assert.equal(code, 'REFUSED');
  assert.equal(await seller.count(wood), 6, 'a refused lot takes nothing');
  const thirds = await seller.sell({ quantity: 3, bid: 3.3333333, buyout: 3.3333333 });
  assert.deepEqual([thirds.bid, thirds.buyout], [10, 10], 'per-unit prices from the sell form round to the lot’s hundredth');
});

test('a bid must beat the current bid and stay below the buyout; it is held and released when outbid', async () => {
  const lot = await seller.sell({ quantity: 2, bid: 2, buyout: 10 }); // lot: bid 4, buyout 20
  assert.equal(await alice.bid(lot.id, 4), false, 'equal to the starting bid');
  assert.equal(await alice.bid(lot.id, 20), false, 'at the buyout');
  assert.equal(await seller.bid(lot.id, 5), false, 'own lot');
  assert.equal(await alice.bid(lot.id, 5), true);
  assert.deepEqual(await alice.profile().then((p) => [p.balance, p.activeBids, p.activeBidAmount]), [95, 1, 5]);
  assert.equal(await bob.bid(lot.id, 5), false, 'must beat the current bid');
  assert.equal(await bob.bid(lot.id, 7.5), true);
  assert.deepEqual(await alice.profile().then((p) => [p.balance, p.activeBids]), [100, 0]);
  assert.equal((await bob.profile()).balance, 92.5);
  assert.equal(await bob.bid(lot.id, 9), true, 'raising one’s own bid holds only the difference');
  assert.equal((await bob.profile()).balance, 91);
  assert.equal(await alice.bid(lot.id, 150), false, 'at or above the buyout');
  assert.deepEqual((await alice.logs()).map((entry) => [entry.action, entry.auctionItem.bid]), [['Out-Bid', 5], ['Bid', 5]]);
});

test('a bid above the balance is refused and holds nothing', async () => {
  const lot = await seller.sell({ quantity: 1, bid: 50, buyout: 500 });
  assert.equal(await alice.bid(lot.id, 100.01), false);
  assert.equal((await alice.profile()).balance, 100);
  assert.equal(await alice.bid(lot.id, 100), true, 'the whole balance may be bid');
  assert.equal((await alice.profile()).balance, 0);
});

test('a buyout pays the seller the price less the fee, moves the units and releases other bids', async () => {
  const lot = await seller.sell({ quantity: 4, bid: 1, buyout: 25 }); // lot buyout 100
  assert.equal(await bob.bid(lot.id, 10), true);
  assert.equal(await alice.buyout(lot.id), true);
  assert.equal(await alice.buyout(lot.id), false, 'a lot is bought once');
  assert.equal((await alice.profile()).balance, 0);
  assert.equal(await alice.count(wood), 4);
  assert.equal((await bob.profile()).balance, 100, 'the outbid hold is released');
  const sellerProfile = await seller.profile();
  assert.deepEqual([sellerProfile.balance, sellerProfile.soldCount, sellerProfile.soldAmount], [195, 1, 95]);
  const buyer = await alice.profile();
  assert.deepEqual([buyer.buyCount, buyer.buyAmount], [1, 100]);
  const [sold] = await seller.logs();
  assert.deepEqual(
    { action: sold.action, price: sold.auctionItem.buyout, fee: sold.fee, profit: sold.profit, buyer: sold.buyer.name },
    { action: 'Sold', price: '100', fee: 5, profit: 95, buyer: alice.name },
  );
  assert.equal((await alice.logs())[0].action, 'Buyout');
  const listed = await alice.data(`{ getUserAuctions(userId: "${seller.id}", limit: 10) { auctions { id } } }`);
  assert.deepEqual(listed.getUserAuctions.auctions, [], 'a sold lot is no longer listed');
});

test('the highest bidder may buy out with the held bid counted toward the price', async () => {
  const dear = await seller.sell({ quantity: 1, bid: 10, buyout: 105 });
  const fair = await seller.sell({ quantity: 1, bid: 10, buyout: 95 });
  assert.equal(await alice.bid(dear.id, 60), true);
  assert.equal(await alice.buyout(dear.id), false, '40 free plus 60 held is short of 105');
  assert.equal(await alice.cancel(dear.id), false, 'only the seller cancels');
  assert.equal(await seller.cancel(dear.id), true);
  assert.equal(await alice.bid(fair.id, 60), true);
  assert.equal(await alice.buyout(fair.id), true);
  assert.deepEqual(await alice.profile().then((p) => [p.balance, p.activeBids]), [5, 0]);
});

test('only the seller cancels, only while open: units return and a held bid is released', async () => {
  const lot = await seller.sell({ quantity: 3, bid: 1, buyout: 10 });
  assert.equal(await alice.bid(lot.id, 20), true);
  assert.equal(await bob.cancel(lot.id), false, 'another player cannot cancel');
  assert.equal(await seller.cancel(lot.id), true);
  assert.equal(await seller.cancel(lot.id), false, 'a closed lot cannot be cancelled again');
  assert.equal(await seller.count(wood), 10);
  assert.equal((await alice.profile()).balance, 100);
  assert.equal(await bob.bid(lot.id, 25), false, 'a cancelled lot takes no bids');
  const [cancelled] = await seller.logs();
  assert.deepEqual([cancelled.action, cancelled.auctionItem.buyout, cancelled.profit], ['Cancel Auction', '30', 28.5]);
  const sold = await seller.sell({ quantity: 1, bid: 1, buyout: 2 });
  assert.equal(await alice.buyout(sold.id), true);
  assert.equal(await seller.cancel(sold.id), false, 'a sold lot cannot be cancelled');
});

test('an expired lot settles to the highest bidder, or goes back to the seller', async () => {
  const wanted = await seller.sell({ quantity: 2, bid: 1, buyout: 10, days: 1 }); // bid 2, buyout 20
  const unwanted = await seller.sell({ itemId: iron, quantity: 4, bid: 1, buyout: 2, days: 1 });
  const later = await seller.sell({ quantity: 1, bid: 1, buyout: 2, days: 3 });
  assert.equal(await alice.bid(wanted.id, 10), true);
  market.clock.advance(day);
  const listed = await bob.data(`{ getUserAuctions(userId: "${seller.id}", limit: 10) { auctions { id } } }`);
  assert.deepEqual(listed.getUserAuctions.auctions.map((lot) => lot.id), [later.id], 'expired lots are not listed');
  assert.equal(await bob.bid(wanted.id, 15), false, 'an expired lot takes no bids');
  assert.equal(await bob.buyout(unwanted.id), false, 'nor a buyout');
  await market.settleDue();
  assert.equal(await alice.count(wood), 2);
  assert.deepEqual(await alice.profile().then((p) => [p.balance, p.activeBids, p.buyCount, p.buyAmount]), [90, 0, 1, 10]);
  assert.equal(await seller.count(iron), 4, 'the unsold lot went back');
  const sellerProfile = await seller.profile();
  assert.deepEqual([sellerProfile.balance, sellerProfile.soldAmount], [109.5, 9.5]);
  const actions = (await seller.logs()).map((entry) => entry.action);
  assert.ok(actions.includes('Sold-Bid') && actions.includes('Expired'), actions.join());
  const [won] = await alice.logs();
  assert.deepEqual([won.action, won.auctionItem.bid, won.auctionItem.buyout], ['Won-Bid', 10, '10']);
});

test('the activity log pages newest first and each entry comes exactly once', async () => {
  for (let i = 0; i < 5; i++) {
    await seller.sell({ quantity: 1, bid: 1, buyout: 3 });
    market.clock.advance(1);
  }
  const seen = [];
  let token = null;
  do {
    const args = token ? `limit: 2, nextToken: "${token}"` : 'limit: 2';
    const page = (await seller.data(`{ getMyLogs(${args}) { nextToken logs { action timestamp auctionItem { buyout } } } }`)).getMyLogs;
    seen.push(...page.logs);
    token = page.nextToken;
  } while (token);
  assert.equal(seen.length, 5);
  const times = seen.map((entry) => Date.parse(entry.timestamp));
  assert.deepEqual(times, [...times].sort((a, b) => b - a));
  assert.ok(seen.every((entry) => entry.action === 'Create-Auction' && entry.auctionItem.buyout === '3'));
});

test('high scores never go down and the leaderboard lists the best first', async () => {
  const setScore = (who, score) => who.data(`mutation { setHighScore(gameId: "${gameId}", score: ${score}) }`);
  const myScore = async (who) => (await who.data(`{ getMyGameScore(gameId: "${gameId}") }`)).getMyGameScore;
  assert.equal(await myScore(alice), 0);
  await setScore(alice, 500 + round);
  await setScore(alice, 300);
  assert.equal(await myScore(alice), 500 + round);
  await setScore(bob, 900 + round);
  const board = (await alice.data(`{ getHighScores(gameId: "${gameId}") { score username { name } } }`)).getHighScores;
  const scores = board.map((entry) => entry.score);
  assert.deepEqual(scores, [...scores].sort((a, b) => b - a));
  const mine = board.filter((entry) => [alice.name, bob.name].includes(entry.username.name));
  assert.deepEqual(mine.map((entry) => [entry.username.name, entry.score]), [[bob.name, 900 + round], [alice.name, 500 + round]]);
});

test('pushed counts are absolute, and a push naming a foreign item stores nothing', async () => {
  await alice.setItems({ [wood]: 7 });
  await alice.setItems({ [wood]: 3 });
  assert.equal(await alice.count(wood), 3);
  const code = await market.errorCode(
    alice.token,
    `mutation { pushInventory(gameId: "${gameId}", inventoryDelta: [{itemId: "${iron}", itemCount: 9}, {itemId: "NOTANITEM", itemCount: 1}]) }`,
  );
  assert.equal(code, 'BAD_USER_INPUT');
  assert.equal(await alice.count(iron), 0);
  await alice.data(`mutation { updateInventory(gameId: "${gameId}", itemId: "${iron}", count: 2) }`);
  assert.equal(await alice.count(iron), 2);
});

test('a holding the marketplace changed comes first in the inventory the game fetches', async () => {
  const all = (await alice.data(`{ getGameItemsbyGame(gameId: "${gameId}", limit: 100) { gameItems { itemId } } }`)).getGameItemsbyGame.gameItems;
  assert.equal(all.length, 22);
  await seller.setItems(Object.fromEntries(all.map((item) => [item.itemId, 5])));
  market.clock.advance(1000);
  const lastItem = all[all.length - 1].itemId;
  await seller.sell({ itemId: lastItem, quantity: 5 });
  const page = (await seller.data(`{ getMyInventorybyGame(limit: 20, gameId: "${gameId}") { inventory { itemCount gameItem { itemId } } } }`))
    .getMyInventorybyGame.inventory;
  assert.deepEqual([page[0].gameItem.itemId, page[0].itemCount], [lastItem, 0]);
});

test('another player sees a public profile without balance or bids', async () => {
  const shown = (await alice.data(`{ getMyProfile: getProfile(screenName: "${seller.name}") { id name screenName balance activeBids imageUrl } }`))
    .getMyProfile;
  assert.deepEqual({ ...shown, imageUrl: undefined }, { id: seller.id, name: seller.name, screenName: seller.name, balance: null, activeBids: null, imageUrl: undefined });
  assert.match(shown.imageUrl, /\/pictures\/players\/u-seller\d+\.png$/);
  const missing = await alice.data('{ getProfile(screenName: "nobody-here") { id } }');
  assert.equal(missing.getProfile, null);
});

test('bad arguments are refused with a clear error and change nothing', async () => {
  const lot = await seller.sell({ quantity: 1, bid: 1, buyout: 5 });
  const cases = [
    `mutation { bid(auctionId: "${lot.id}", bid: -3) }`,
    `mutation { bid(auctionId: "${lot.id}", bid: 0) }`,
    `mutation { bid(auctionId: "${lot.id}", bid: 1e300) }`,
    `mutation { bid(auctionId: "x' OR '1'='1", bid: 2) }`,
    `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 1, bid: 1, buyout: 2, quantity: 0}) { id } }`,
    `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 0, bid: 1, buyout: 2, quantity: 1}) { id } }`,
    `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 1, bid: 3, buyout: 2, quantity: 1}) { id } }`,
    `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 1, bid: -1, buyout: 2, quantity: 1}) { id } }`,
    `mutation { createAuction(newAuction: {gameId: "nogame", itemId: "${wood}", auctionDuration: 1, bid: 1, buyout: 2, quantity: 1}) { id } }`,
    `mutation { updateInventory(gameId: "${gameId}", itemId: "${wood}", count: -1) }`,
    `mutation { setHighScore(gameId: "${gameId}", score: -5) }`,
    `{ getAuctions(itemName: "${'x'.repeat(101)}", limit: 10) { nextToken } }`,
    `{ getAuctions(itemName: "", limit: 0) { nextToken } }`,
    `{ getAuctions(itemName: "", limit: 101) { nextToken } }`,
    `{ getAuctions(itemName: "", limit: 10, nextToken: "not a token") { nextToken } }`,
    `{ getAuctions(itemName: "", limit: 10, nextToken: "WyJ4Il0") { nextToken } }`,
    `{ getMyGameScore(gameId: "unknown-game") }`,
  ];
  for (const query of cases) assert.equal(await market.errorCode(seller.token, query), 'BAD_USER_INPUT', query);
  assert.equal(await seller.count(wood), 9);
  const still = await alice.data(`{ getUserAuctions(userId: "${seller.id}", limit: 10) { auctions { id bid } } }`);
  assert.deepEqual(still.getUserAuctions.auctions, [{ id: lot.id, bid: 1 }]);
});

test('search matches part of an item name in any case, and hostile text matches nothing', async () => {
  await seller.sell({ itemId: iron, quantity: 1 });
  const search = async (text) =>
    (await alice.data(`{ getAuctions(itemName: ${JSON.stringify(text)}, limit: 100) { auctions { sellerProfile { id } gameItem { itemName } } } }`))
      .getAuctions.auctions.filter((lot) => lot.sellerProfile.id === seller.id);
  assert.deepEqual((await search('IRO')).map((lot) => lot.gameItem.itemName), ['Iron']);
  assert.deepEqual(await search('%'), []);
  assert.deepEqual(await search("' OR 1=1 --"), []);
  assert.equal((await search('')).length, 1);
  assert.deepEqual(await search('Bärenfell 😀'), [], 'text beyond ASCII arrives whole and matches nothing here');
});

test('players first seen at once with one user name all get in, under distinct screen names', async () => {
  const name = `twin${round}`;
  const tokens = Array.from({ length: 6 }, (_, i) => market.tokens.issuer.issue({ subject: `u-twin${round}-${i}`, username: name }).token);
  const answers = await Promise.all(tokens.map((token) => market.data(token, '{ getMyProfile { id screenName } }')));
  const screenNames = answers.map((answer) => answer.getMyProfile.screenName);
  assert.equal(new Set(screenNames).size, 6);
  assert.ok(screenNames.includes(name));
});

test('the game’s catalogue pages in catalogue order, each item once', async () => {
  const seen = [];
  let token = null;
  do {
    const args = token ? `gameId: "${gameId}", limit: 10, nextToken: "${token}"` : `gameId: "${gameId}", limit: 10`;
    const page = (await alice.data(`{ getGameItemsbyGame(${args}) { nextToken gameItems { itemId itemName gameName } } }`)).getGameItemsbyGame;
    seen.push(...page.gameItems);
    token = page.nextToken;
  } while (token);
  assert.equal(seen.length, 22);
  assert.equal(new Set(seen.map((item) => item.itemId)).size, 22);
  assert.deepEqual([seen[0].itemName, seen[4].itemName, seen[21].itemName], ['Plane Engine', 'Wood', 'Aluminium']);
  assert.ok(seen.every((item) => item.gameName === 'Skyward Salvage'));
});
