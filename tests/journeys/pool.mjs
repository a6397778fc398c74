// The journeys' helper for what a player does outside the game: reading the sign-up code from the user
// pool's development mailbox and confirming the account (as a player clicking the e-mail's link), making
// a confirmed account, reading a player's marketplace inventory (signed in as that player), and what
// other clients of the marketplace do: giving a player holdings and a game score (as the game's
// inventory and score pushes do), and another player's bid on a lot found by item and seller.
//   node tests/journeys/pool.mjs confirm POOL_URL EMAIL
//   node tests/journeys/pool.mjs account POOL_URL EMAIL PASSWORD
//   node tests/journeys/pool.mjs inventory POOL_URL MARKET_URL EMAIL PASSWORD   -> {"itemName": count, ...}
//   node tests/journeys/pool.mjs grant POOL_URL MARKET_URL EMAIL PASSWORD '{"items":{"Wood":5},"score":900}'
//   node tests/journeys/pool.mjs bid POOL_URL MARKET_URL EMAIL PASSWORD ITEM_NAME SELLER_NAME AMOUNT
// Exits 1 with one line on standard error when a call fails.
import { systemClock } from '../../services/common/clock.js';
import { poolClient } from '../../services/test/userpool/poolHarness.js';
import { poolNameOf } from '../../services/userpool/settings.js';

const clientId = process.env.SKYWARD_USERPOOL_CLIENT_ID;
const poolName = poolNameOf(process.env.SKYWARD_USERPOOL_POOL_ID ?? '');

function fail(line) {
  console.error(`pool.mjs: ${line}`);
  process.exit(1);
}

async function confirm(client, poolUrl, email) {
  const response = await fetch(`${poolUrl}/mailbox?to=${encodeURIComponent(email)}`);
  const code = (await response.json()).messages?.find((message) => message.purpose === 'sign-up')?.code;
  if (!code) fail(`no sign-up code for ${email} in the mailbox`);
  const confirmed = await client.call('ConfirmSignUp', { ClientId: clientId, Username: email, ConfirmationCode: code });
  if (confirmed.status !== 200) fail(`ConfirmSignUp: ${JSON.stringify(confirmed.body)}`);
}

async function signedInToken(client, email, password) {
  const signedIn = await client.signIn(email, password);
  const token = signedIn.body?.AuthenticationResult?.AccessToken;
  if (!token) fail(`sign-in: ${JSON.stringify(signedIn.body)}`);
  return token;
}

// The `data` of a GraphQL request to the marketplace, or a failure naming `what`.
async function market(marketUrl, token, what, query, variables) {
  const answer = await fetch(`${marketUrl}/graphql`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: token },
    body: JSON.stringify({ query, variables }),
  });
  const body = await answer.json();
  if (!body.data || body.errors) fail(`${what}: ${JSON.stringify(body)}`);
  return body.data;
}

const gameId = process.env.SKYWARD_MARKETPLACE_GAME_ID;
const [command, poolUrl, ...rest] = process.argv.slice(2);
if (!clientId || !poolName) fail('SKYWARD_USERPOOL_CLIENT_ID and SKYWARD_USERPOOL_POOL_ID are needed');
const client = poolClient({ endpoint: `${poolUrl}/`, clientId, poolName, clock: systemClock });
if (command === 'confirm') {
  await confirm(client, poolUrl, rest[0]);
} else if (command === 'account') {
  const [email, password] = rest;
  const signedUp = await client.signUp(email, password);
  if (signedUp.status !== 200) fail(`SignUp: ${JSON.stringify(signedUp.body)}`);
  await confirm(client, poolUrl, email);
} else if (command === 'inventory') {
  const [marketUrl, email, password] = rest;
  const token = await signedInToken(client, email, password);
  const data = await market(marketUrl, token, 'getMyInventorybyGame',
    'query($gameId: ID!) { getMyInventorybyGame(gameId: $gameId, limit: 100) { inventory { itemCount gameItem { itemName } } } }',
    { gameId });
  const rows = data.getMyInventorybyGame?.inventory ?? [];
  console.log(JSON.stringify(Object.fromEntries(rows.map((row) => [row.gameItem.itemName, row.itemCount]))));
} else if (command === 'grant') {
  const [marketUrl, email, password, what] = rest;
  const { items = {}, score } = JSON.parse(what);
  const token = await signedInToken(client, email, password);
  const data = await market(marketUrl, token, 'getGameItemsbyGame',
    'query($gameId: ID!) { getGameItemsbyGame(gameId: $gameId, limit: 100) { gameItems { itemId itemName } } }', { gameId });
  const ids = new Map(data.getGameItemsbyGame.gameItems.map((item) => [item.itemName, item.itemId]));
  const inventoryDelta = Object.entries(items).map(([name, itemCount]) => {
    if (!ids.has(name)) fail(`no item ${name}`);
    return { itemId: ids.get(name), itemCount };
  });
  if (inventoryDelta.length > 0) {
    await market(marketUrl, token, 'pushInventory',
      'mutation($gameId: ID!, $d: [InventoryDelta!]!) { pushInventory(gameId: $gameId, inventoryDelta: $d) }',
      { gameId, d: inventoryDelta });
  }
  if (score !== undefined) {
    await market(marketUrl, token, 'setHighScore',
      'mutation($gameId: ID!, $score: Int!) { setHighScore(gameId: $gameId, score: $score) }', { gameId, score });
  }
} else if (command === 'bid') {
  const [marketUrl, email, password, itemName, seller, amount] = rest;
  const token = await signedInToken(client, email, password);
  const data = await market(marketUrl, token, 'getAuctions',
    'query($itemName: String) { getAuctions(itemName: $itemName, limit: 100) { auctions { id sellerProfile { name } } } }',
    { itemName });
  const lot = data.getAuctions.auctions.find((auction) => auction.sellerProfile?.name === seller);
  if (!lot) fail(`no lot of ${itemName} by ${seller}`);
  const placed = await market(marketUrl, token, 'bid', 'mutation($id: ID!, $bid: Float!) { bid(auctionId: $id, bid: $bid) }',
    { id: lot.id, bid: Number(amount) });
  if (placed.bid !== true) fail(`bid: ${JSON.stringify(placed)}`);
} else {
  fail(`unknown command ${command}`);
}
