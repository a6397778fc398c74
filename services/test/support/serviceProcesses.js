// Service processes of bin/serve.js for tests that need more than one server on one database: each is
// started with the test's settings (one data directory, so one signing key and one SQLite file, or one
// PostgreSQL schema) and free ports, and resolves to the base URLs it prints.
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { systemClock } from '../../common/clock.js';
import { loadOrCreateSigningKey } from '../../common/tokens/SigningKey.js';
import { TokenIssuer } from '../../common/tokens/Tokens.js';

const serve = fileURLToPath(new URL('../../bin/serve.js', import.meta.url));

export function serviceProcesses() {
  const children = [];
  return {
    // services: names as SKYWARD_SERVICES takes them; resolves to { name: baseUrl } once every one listens.
    start(env, services) {
      return new Promise((resolve, reject) => {
        const child = spawn(process.execPath, [serve], {
          env: {
            ...process.env,
            SKYWARD_MARKETPLACE_PORT: '0',
            SKYWARD_USERPOOL_PORT: '0',
            SKYWARD_ADS_PORT: '0',
            SKYWARD_MARKETPLACE_DEMO: '0',
            ...env,
            SKYWARD_SERVICES: services.join(','),
          },
          stdio: ['ignore', 'pipe', 'pipe'],
        });
        children.push(child);
        let output = '';
        const urls = {};
        child.stdout.on('data', (chunk) => {
          output += chunk;
          for (const match of output.matchAll(/(\w+) listening on (http:\/\/\S+)/g)) urls[match[1]] = match[2];
          if (services.every((name) => urls[name])) resolve(urls);
        });
        child.stderr.on('data', (chunk) => {
          output += chunk;
        });
        child.on('exit', (code) => reject(new Error(`server exited with ${code}: ${output}`)));
      });
    },
    async stopAll() {
      for (const child of children) {
        if (child.exitCode === null && child.signalCode === null) {
          const exited = new Promise((resolve) => child.once('exit', resolve));
          child.kill('SIGTERM');
          await exited;
        }
      }
    },
  };
}

// Posts GraphQL documents to any of the processes as player NAME (subject "u-NAME"), with tokens signed
// by the key of the processes' data directory; resolves to the data, failing on any error.
export function marketCaller(config) {
  const issuer = new TokenIssuer({ key: loadOrCreateSigningKey(config.dataDir), issuer: config.tokenIssuer, clock: systemClock });
  return async function call(url, name, query) {
    const token = issuer.issue({ subject: `u-${name}`, username: name }).token;
    const response = await fetch(`${url}/graphql`, { method: 'POST', headers: { Authorization: token }, body: JSON.stringify({ query }) });
    const body = await response.json();
    if (body.errors) throw new Error(JSON.stringify(body.errors));
    return body.data;
  };
}
