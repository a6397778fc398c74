// Sign-up confirmation codes, their expiry and the development mailbox.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expectError, startPool } from './poolHarness.js';

let pool;
before(async () => {
  pool = await startPool();
});
after(() => pool.close());

test('without auto-confirm a sign-up code goes to the mailbox and the log, and sign-in waits for it', async () => {
  const email = 'recruit@example.com';
  const answer = await pool.signUp(email);
  assert.equal(answer.body.UserConfirmed, false);
  assert.deepEqual(answer.body.CodeDeliveryDetails, { AttributeName: 'email', DeliveryMedium: 'EMAIL', Destination: 'r***@e***' });
  const code = await pool.lastCode(email);
  assert.match(code, /^\d{6}$/);
  assert.ok(pool.lines.some((line) => line.includes(code) && !line.includes(email)));

  expectError(assert, await pool.signIn(email), 'UserNotConfirmedException', 'User is not confirmed.');
  const wrong = code === '000000' ? '111111' : '000000';
  expectError(assert, await pool.call('ConfirmSignUp', { ClientId: pool.clientId, Username: email, ConfirmationCode: wrong }),
    'CodeMismatchException', 'Invalid verification code provided, please try again.');
  assert.equal((await pool.call('ConfirmSignUp', { ClientId: pool.clientId, Username: email, ConfirmationCode: code })).status, 200);
  assert.equal((await pool.signIn(email)).status, 200);
});

test('a sign-up code expires after a day', async () => {
  const email = 'late@example.com';
  await pool.signUp(email);
  const code = await pool.lastCode(email);
  pool.clock.advance(24 * 3600 * 1000 + 1);
  expectError(assert, await pool.call('ConfirmSignUp', { ClientId: pool.clientId, Username: email, ConfirmationCode: code }),
    'ExpiredCodeException', 'Invalid code provided, please request a code again.');
});

test('the mailbox lists messages newest first for one address', async () => {
  await pool.signUp('mail-a@example.com');
  await pool.signUp('mail-b@example.com');
  const messages = await pool.mailbox('MAIL-A@example.com');
  assert.equal(messages.length, 1);
  assert.equal(messages[0].purpose, 'sign-up');
});

test('the mailbox answers loopback peers only', async () => {
  const { createService } = await import('../../userpool/service.js');
  const service = await createService(pool.context, { settings: pool.settings });
  const answered = {};
  const res = {
    writeHead: (status) => { answered.status = status; },
    end: (body) => { answered.body = JSON.parse(body); },
  };
  const req = { method: 'GET', headers: {}, socket: { remoteAddress: '10.1.2.3' } };
  assert.equal(await service.handle(req, res, new URL('http://pool/mailbox')), true);
  assert.equal(answered.status, 403);
  assert.equal(answered.body.messages, undefined);
});
