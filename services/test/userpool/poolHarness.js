// A user pool on a free loopback port with a stepped clock and its own storage, plus a small AWS JSON
// client and an SRP client written from the published formulas, for the user pool's tests.
import crypto from 'node:crypto';
import { manualClock } from '../../common/clock.js';
import { startServices } from '../../common/ServiceHost.js';
import { loadSettings } from '../../common/settings.js';
import { marketplaceMigrations } from '../../marketplace/migrations.js';
import * as userpool from '../../userpool/service.js';
import { userPoolSettings, checkUserPoolSettings, poolNameOf } from '../../userpool/settings.js';
import { claimSignature, g, k, modPow, N, padHex, passwordHash } from '../../userpool/srp.js';
import { formatTimestamp } from '../../userpool/timestamp.js';
import { testConfig } from '../support/testConfig.js';

export const strongPassword = 'Skyward1Salvage';

// settings: user pool settings to change (by name); withMarketplace: put the marketplace tables beside.
// clock: the pool's clock, by default a stepped one (a client that signs with the wall clock needs the
// system clock).
export async function startPool({ settings = {}, withMarketplace = false, clock = manualClock(Date.UTC(2026, 5, 1, 12, 0, 0)) } = {}) {
  const env = testConfig();
  const poolSettings = checkUserPoolSettings({ ...loadSettings(userPoolSettings, { env: {} }), ...settings });
  const lines = [];
  const entries = [
    {
      name: 'userpool',
      port: 0,
      module: { migrations: userpool.migrations, createService: (context) => userpool.createService(context, { settings: poolSettings }) },
    },
  ];
  if (withMarketplace) entries.unshift({ name: 'market-tables', port: 0, module: { migrations: marketplaceMigrations, createService: () => ({ handle: async () => false }) } });
  const host = await startServices({ config: env.config, entries, clock, log: (line) => lines.push(line) });
  const endpoint = `${host.urls.userpool}/`;
  const client = poolClient({ endpoint, clientId: poolSettings.clientId, poolName: poolNameOf(poolSettings.poolId), clock });
  const pool = {
    ...client,
    lines,
    settings: poolSettings,
    context: host.context,
    async mailbox(to) {
      const response = await fetch(`${host.urls.userpool}/mailbox?to=${encodeURIComponent(to)}`);
      return (await response.json()).messages;
    },
    async lastCode(to) {
      return (await pool.mailbox(to))[0]?.code;
    },
    close: async () => {
      await host.close();
      await env.cleanup();
    },
  };
  return pool;
}

// A client of the user pool at `endpoint`: AWS JSON calls and the SRP sign-in, signing its claims with
// the time of `clock`.
export function poolClient({ endpoint, clientId, poolName, clock }) {
  const client = {
    endpoint,
    clock,
    clientId,
    poolName,
    // Each call has a connection of its own: a kept-alive one that sat idle while the client did SRP
    // arithmetic for longer than the server keeps idle connections (5 s, seen on a loaded machine)
    // would be closed by the server just as the next calls of a burst are sent on it.
    async call(operation, params, { target = `AWSCognitoIdentityProviderService.${operation}`, body } = {}) {
      const response = await fetch(endpoint, {
        method: 'POST',
        headers: { 'Content-Type': 'application/x-amz-json-1.1', 'X-Amz-Target': target, Connection: 'close' },
        body: body ?? JSON.stringify(params),
      });
      return { status: response.status, headers: response.headers, body: await response.json() };
    },
    signUp(username, password = strongPassword) {
      return client.call('SignUp', { ClientId: clientId, Username: username, Password: password, UserAttributes: [{ Name: 'email', Value: username }] });
    },
    // The first step of the SRP sign-in: resolves to { a, A, params } or to the error answer.
    async challenge(username) {
      const a = BigInt(`0x${crypto.randomBytes(128).toString('hex')}`);
      const A = modPow(g, a, N);
      const started = await client.call('InitiateAuth', {
        AuthFlow: 'USER_SRP_AUTH',
        ClientId: clientId,
        AuthParameters: { USERNAME: username, SRP_A: A.toString(16) },
      });
      return started.status === 200 ? { a, A, params: started.body.ChallengeParameters } : started;
    },
    // The challenge responses that prove `password` for a challenge.
    responses({ a, A, params }, password) {
      return clientResponses({ pool: client, a, A, params, password, now: clock.now() });
    },
    async respond(responses) {
      const answered = await client.call('RespondToAuthChallenge', { ChallengeName: 'PASSWORD_VERIFIER', ClientId: clientId, ChallengeResponses: responses });
      answered.responses = responses;
      return answered;
    },
    // The SRP sign-in; `tamper(responses)` may change the challenge responses before they are sent.
    async signIn(username, password = strongPassword, { tamper } = {}) {
      const started = await client.challenge(username);
      if (!started.params) return started;
      const responses = client.responses(started, password);
      tamper?.(responses);
      return client.respond(responses);
    },
  };
  return client;
}

function clientResponses({ pool, a, A, params, password, now }) {
  const B = BigInt(`0x${params.SRP_B}`);
  const u = BigInt(`0x${crypto.createHash('sha256').update(Buffer.from(padHex(A) + padHex(B), 'hex')).digest('hex')}`);
  const x = passwordHash(params.SALT, pool.poolName, params.USER_ID_FOR_SRP, password);
  const S = modPow((B - ((k * modPow(g, x, N)) % N) + N) % N, a + u * x, N);
  const prk = crypto.createHmac('sha256', Buffer.from(padHex(u), 'hex')).update(Buffer.from(padHex(S), 'hex')).digest();
  const key = crypto.createHmac('sha256', prk).update(Buffer.concat([Buffer.from('Caldera Derived Key'), Buffer.from([1])])).digest().subarray(0, 16);
  const timestamp = formatTimestamp(now);
  return {
    USERNAME: params.USER_ID_FOR_SRP,
    PASSWORD_CLAIM_SECRET_BLOCK: params.SECRET_BLOCK,
    PASSWORD_CLAIM_SIGNATURE: claimSignature(key, pool.poolName, params.USER_ID_FOR_SRP, params.SECRET_BLOCK, timestamp).toString('base64'),
    TIMESTAMP: timestamp,
  };
}

// Asserts the pool's error answer: status 400, type in body and header, and the message when given.
export function expectError(assert, answer, type, message) {
  assert.equal(answer.status, 400, JSON.stringify(answer.body));
  assert.equal(answer.body.__type, type);
  assert.equal(answer.headers.get('x-amzn-errortype'), `${type}:`);
  if (message !== undefined) assert.equal(answer.body.message, message);
}
