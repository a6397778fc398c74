// The marketplace service module (see common/ServiceHost.js): GET /health for the client's connectivity
// probe, POST /graphql for the operations, GET /pictures/... for item and player pictures, and a sweep
// that settles lots whose time is up.
import fs from 'node:fs';
import { buildSchema } from 'graphql';
import { loadSettings, readSettingsFile } from '../common/settings.js';
import { settingsFilePath } from '../common/config.js';
import { sendJson } from '../common/http.js';
import { seedDemoData } from './DemoSeed.js';
import { GraphQLEndpoint } from './GraphQLEndpoint.js';
import { Marketplace } from './Marketplace.js';
import { marketplaceMigrations } from './migrations.js';
import { pageTokensFor } from './Paging.js';
import { Pictures } from './Pictures.js';
import { checkMarketplaceSettings, marketplaceSettings } from './settings.js';

export const migrations = marketplaceMigrations;

export const schemaText = fs.readFileSync(new URL('./schema.graphql', import.meta.url), 'utf8');
export const schema = buildSchema(schemaText);

export function loadMarketplaceSettings(env = process.env) {
  return checkMarketplaceSettings(loadSettings(marketplaceSettings, { env, file: readSettingsFile(settingsFilePath(env)) }));
}

// context: { config, storage, clock, tokens, log }; settings may be handed in by tests.
export async function createService(context, settings = loadMarketplaceSettings()) {
  const { config, storage, clock, tokens, log } = context;
  const configuredUrl = config.marketplacePublicUrl;
  const marketplace = new Marketplace({ storage, clock, settings, publicUrl: configuredUrl ?? '', pageTokens: pageTokensFor(config.dataDir) });
  const endpoint = new GraphQLEndpoint({ schema, marketplace, verifier: tokens.verifier, settings, log });
  const pictures = new Pictures();
  if (settings.demoData) await seedDemoData(marketplace, storage, clock);

  let sweeping = false;
  const sweep = async () => {
    if (sweeping) return;
    sweeping = true;
    try {
      await marketplace.auctions.settleDue();
    } catch (error) {
      log(`marketplace settlement failed: ${error.message}`);
    } finally {
      sweeping = false;
    }
  };
  const timer = settings.settleIntervalSeconds > 0 ? setInterval(sweep, settings.settleIntervalSeconds * 1000) : null;
  timer?.unref();

  return {
    marketplace,
    listening(baseUrl) {
      if (!configuredUrl) marketplace.publicUrl = baseUrl;
    },
    async handle(req, res, url) {
      if (url.pathname === '/health' && (req.method === 'GET' || req.method === 'HEAD')) {
        sendJson(res, 200, { status: 'ok' });
        return true;
      }
      if (url.pathname === '/graphql') {
        await endpoint.handle(req, res);
        return true;
      }
      if (url.pathname.startsWith('/pictures/') && req.method === 'GET') {
        const png = pictures.png(url.pathname);
        if (!png) sendJson(res, 404, { message: 'no such picture' });
        else {
          res.writeHead(200, { 'Content-Type': 'image/png', 'Content-Length': png.length, 'Cache-Control': 'public, max-age=86400' });
          res.end(png);
        }
        return true;
      }
      return false;
    },
    async close() {
      if (timer) clearInterval(timer);
      while (sweeping) await new Promise((resolve) => setImmediate(resolve));
    },
  };
}
