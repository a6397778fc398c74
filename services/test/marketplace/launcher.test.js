// The launcher as make play starts it: marketplace and user pool in one process on free loopback
// ports. A player signs up and in with the published user-pool client and trades with the access
// token; after signing out everywhere the marketplace refuses that token.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { AuthenticationDetails, CognitoUser, CognitoUserAttribute, CognitoUserPool } from 'amazon-cognito-identity-js';
import { gameId } from '../support/marketHarness.js';
import { testConfig } from '../support/testConfig.js';

const serve = fileURLToPath(new URL('../../bin/serve.js', import.meta.url));
const password = 'Skyward1Salvage';
let env;
let child;
const urls = {};

before(async () => {
  env = testConfig();
  child = spawn(process.execPath, [serve], {
    env: {
      ...process.env,
      ...env.env,
      SKYWARD_SERVICES: 'marketplace,userpool',
      SKYWARD_MARKETPLACE_PORT: '0',
      SKYWARD_USERPOOL_PORT: '0',
      SKYWARD_MARKETPLACE_DEMO: '0',
      SKYWARD_AUTO_CONFIRM: '1',
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  await new Promise((resolve, reject) => {
    let output = '';
    const collect = (chunk) => {
      output += chunk;
      for (const match of output.matchAll(/(\w+) listening on (http:\/\/\S+)/g)) urls[match[1]] = match[2];
      if (urls.marketplace && urls.userpool) resolve();
    };
    child.stdout.on('data', collect);
    child.stderr.on('data', collect);
    child.once('exit', (code) => reject(new Error(`launcher exited with ${code}: ${output}`)));
  });
});

after(async () => {
  if (child?.exitCode === null) {
    const exited = new Promise((resolve) => child.once('exit', resolve));
    child.kill('SIGTERM');
    assert.equal(await exited, 0, 'the launcher stops cleanly on SIGTERM');
  }
  await env.cleanup();
});

const promised = (fn) => new Promise((resolve, reject) => fn((error, value) => (error ? reject(error) : resolve(value))));

async function graphql(token, query) {
  const response = await fetch(`${urls.marketplace}/graphql`, { method: 'POST', headers: { Authorization: token }, body: JSON.stringify({ query }) });
  return { status: response.status, body: await response.json() };
}

test('a user-pool sign-in trades on the marketplace until signed out everywhere', async () => {
  const pool = new CognitoUserPool({ UserPoolId: 'us-east-1_Local1', ClientId: 'skywardlocalclient00000001', endpoint: `${urls.userpool}/` });
  const email = 'launcher.pilot@example.com';
  const signedUp = await promised((done) => pool.signUp(email, password, [new CognitoUserAttribute({ Name: 'email', Value: email })], null, done));
  const user = new CognitoUser({ Username: email, Pool: pool });
  const session = await new Promise((resolve, reject) =>
    user.authenticateUser(new AuthenticationDetails({ Username: email, Password: password }), { onSuccess: resolve, onFailure: reject }),
  );
  const token = session.getAccessToken().getJwtToken();

  const profile = await graphql(token, '{ getMyProfile { id balance } }');
  assert.deepEqual(profile.body, { data: { getMyProfile: { id: signedUp.userSub, balance: 100 } } });
  const pushed = await graphql(token, `mutation { pushInventory(gameId: "${gameId}", inventoryDelta: [{itemId: "01GR2B5HQTK1SVCT3TP43ZH0BA", itemCount: 3}]) }`);
  assert.deepEqual(pushed.body, { data: { pushInventory: true } });

  await new Promise((resolve, reject) => user.globalSignOut({ onSuccess: resolve, onFailure: reject }));
  const refused = await graphql(token, '{ getMyProfile { id } }');
  assert.equal(refused.status, 401);
  assert.equal(refused.body.errors[0].extensions.code, 'UNAUTHENTICATED');
});
