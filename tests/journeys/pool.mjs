// The journeys' helper for what a player does outside the game: reading the sign-up code from the user
// pool's development mailbox and confirming the account (as a player clicking the e-mail's link), making
// a confirmed account, and reading a player's marketplace inventory (signed in as that player).
//   node tests/journeys/pool.mjs confirm POOL_URL EMAIL
//   node tests/journeys/pool.mjs account POOL_URL EMAIL PASSWORD
//   node tests/journeys/pool.mjs inventory POOL_URL MARKET_URL EMAIL PASSWORD   -> {"itemName": count, ...}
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
  const signedIn = await client.signIn(email, password);
  const token = signedIn.body?.AuthenticationResult?.AccessToken;
  if (!token) fail(`sign-in: ${JSON.stringify(signedIn.body)}`);
  const answer = await fetch(`${marketUrl}/graphql`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: token },
    body: JSON.stringify({
      query: 'query($gameId: ID!) { getMyInventorybyGame(gameId: $gameId, limit: 100) { inventory { itemCount gameItem { itemName } } } }',
      variables: { gameId: process.env.SKYWARD_MARKETPLACE_GAME_ID },
    }),
  });
  const body = await answer.json();
  const rows = body.data?.getMyInventorybyGame?.inventory;
  if (!rows) fail(`getMyInventorybyGame: ${JSON.stringify(body)}`);
  console.log(JSON.stringify(Object.fromEntries(rows.map((row) => [row.gameItem.itemName, row.itemCount]))));
} else {
  fail(`unknown command ${command}`);
}
