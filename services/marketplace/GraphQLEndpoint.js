// The marketplace's HTTP face: POST /graphql with a JSON body {"query": ...} (arguments inline; a
// "variables" member is also accepted) and the raw access token in the Authorization header ("Bearer "
// in front, in any letter case, is tolerated). Every operation needs a valid token. Bodies, documents
// and the work a document asks for are bounded; errors come back as GraphQL errors, never as a stack
// trace.
import { execute, GraphQLError, parse, specifiedRules, validate } from 'graphql';
import { bearerToken, BodyTooLarge, readBody, sendJson, sendJsonText } from '../common/http.js';
import { compileQuery } from './CompiledQuery.js';
import { shapeOf } from './DocumentShapes.js';
import { compileOneCall } from './OneCallMutation.js';
import { queryLimitRules } from './QueryLimits.js';

const maxTokens = 4000;
const documentCacheSize = 256;
const shapeCacheSize = 1024;

const errorAnswer = (message, code) => ({ data: null, errors: [{ message, extensions: { code } }] });

// Decodes the request body; resolves to { query, variables, operationName } or an error message.
function requestFrom(body) {
  let parsed;
  try {
    parsed = JSON.parse(body);
  } catch {
    return { error: 'the body is not JSON' };
  }
  if (parsed === null || typeof parsed !== 'object' || typeof parsed.query !== 'string') {
    return { error: 'the body must be a JSON object with a "query" text' };
  }
  const variables = parsed.variables ?? undefined;
  if (variables !== undefined && (variables === null || typeof variables !== 'object' || Array.isArray(variables))) {
    return { error: '"variables" must be an object' };
  }
  const operationName = parsed.operationName ?? undefined;
  if (operationName !== undefined && typeof operationName !== 'string') return { error: '"operationName" must be a text' };
  return { query: parsed.query, variables, operationName };
}

export class GraphQLEndpoint {
  // marketplace: a Marketplace; verifier: a TokenVerifier; settings: the marketplace settings.
  constructor({ schema, marketplace, verifier, settings, log }) {
    this.schema = schema;
    this.marketplace = marketplace;
    this.verifier = verifier;
    this.settings = settings;
    this.log = log;
    this.rules = [
      ...specifiedRules,
      ...queryLimitRules({ maxDepth: settings.maxQueryDepth, maxFields: settings.maxQueryFields, introspection: settings.introspection }),
    ];
    this.rootValue = marketplace.rootValue();
    // Mutations the storage runs in one statement with the viewer's checks (none on some storages).
    this.oneCalls = marketplace.oneCallMutations();
    this.oneCallFields = new Set(Object.keys(this.oneCalls));
    // Documents that parsed and validated, by their text, with their compiled form when they are
    // queries of the plain shape: clients send the same few documents again and again, so most
    // requests skip parsing and validation, and most reads skip the general executor.
    this.documents = new Map();
    // Shapes of documents that validated (see DocumentShapes.js).
    this.validShapes = new Set();
  }

  // Resolves a query text to [{ document, compiled }] or [null, status, errors].
  #document(query) {
    const cached = this.documents.get(query);
    if (cached) {
      // Most recently used last, so the texts sent again and again stay while one-off texts pass.
      this.documents.delete(query);
      this.documents.set(query, cached);
      return [cached];
    }
    let document;
    try {
      document = parse(query, { maxTokens });
    } catch (error) {
      return [null, 400, [error instanceof GraphQLError ? error.toJSON() : { message: 'unreadable query' }]];
    }
    const shape = shapeOf(document);
    if (shape === null || !this.validShapes.has(shape)) {
      const errors = validate(this.schema, document, this.rules);
      if (errors.length > 0) return [null, 400, errors.map((error) => error.toJSON())];
      if (shape !== null) {
        if (this.validShapes.size >= shapeCacheSize) this.validShapes.delete(this.validShapes.values().next().value);
        this.validShapes.add(shape);
      }
    }
    if (this.documents.size >= documentCacheSize) this.documents.delete(this.documents.keys().next().value);
    const entry = {
      document,
      compiled: compileQuery(this.schema, document),
      oneCall: this.oneCallFields.size ? compileOneCall(this.schema, document, this.oneCallFields) : null,
    };
    this.documents.set(query, entry);
    return [entry];
  }

  async handle(req, res) {
    if (req.method !== 'POST') {
      sendJson(res, 405, errorAnswer('use POST', 'METHOD_NOT_ALLOWED'), { Allow: 'POST' });
      return;
    }
    let body;
    try {
      body = await readBody(req, this.settings.maxRequestBytes);
    } catch (error) {
      if (error instanceof BodyTooLarge) sendJson(res, 413, errorAnswer('request too large', 'TOO_LARGE'));
      else res.destroy();
      return;
    }
    // The revocation list is asked together with the player's row, or with the mutation itself.
    const verdict = await this.verifier.verify(bearerToken(req), { checkRevocation: false });
    const request = verdict.ok ? requestFrom(body) : null;
    const found = request && !request.error ? this.#document(request.query) : null;
    const answered = found?.[0]?.oneCall ? await this.#oneCall(found[0].oneCall, request, verdict.claims) : undefined;
    if (answered !== undefined) {
      sendJsonText(res, 200, answered);
      return;
    }
    const seen = verdict.ok ? await this.marketplace.findViewer(verdict.claims) : null;
    if (!verdict.ok || seen.revoked) {
      sendJson(res, 401, errorAnswer(`not signed in (${verdict.ok ? 'revoked' : verdict.reason} token)`, 'UNAUTHENTICATED'));
      return;
    }
    if (request.error) {
      sendJson(res, 400, errorAnswer(request.error, 'BAD_REQUEST'));
      return;
    }
    const [status, answer] = await this.#run(found, request, verdict.claims, seen);
    if (typeof answer === 'string') sendJsonText(res, status, answer);
    else sendJson(res, status, answer);
  }

  // Resolves to the answer's text when the document is a mutation the storage ran in one call, else to
  // undefined (the request then goes the general way, which also answers every error).
  async #oneCall(oneCall, request, claims) {
    const args = oneCall.argumentsFor(request.variables, request.operationName);
    if (!args) return undefined;
    let value;
    try {
      value = await this.oneCalls[oneCall.field](claims, args);
    } catch (error) {
      // Not tried again the general way: the change may have been made before the failure.
      const key = oneCall.responseKey;
      return JSON.stringify({ data: { [key]: null }, errors: [this.#internalError(error, [key])] });
    }
    return value === undefined ? undefined : oneCall.answerFor(value);
  }

  // Resolves to [status, answer] with the answer as a value, or as JSON text from a compiled query.
  // found: what #document gave for the query; seen: what findViewer found (the viewer's row when it
  // exists already, and the change count).
  async #run(found, request, claims, seen) {
    const [entry, status, errors] = found;
    if (!entry) return [status, { data: null, errors }];
    const { document, compiled } = entry;
    const viewer = seen.player ?? (await this.marketplace.viewer(claims));
    const contextValue = { viewer, changes: seen.changes };
    if (compiled) {
      const text = await compiled(this.rootValue, contextValue, request.variables, request.operationName);
      if (text !== null) return [200, text];
    }
    const result = await execute({
      schema: this.schema,
      document,
      rootValue: this.rootValue,
      contextValue,
      variableValues: request.variables,
      operationName: request.operationName,
    });
    // Without data the request never ran: its variables did not fit their types (or no operation
    // matched). That is the caller's mistake, answered like a document that does not validate.
    if (result.data === undefined) {
      return [400, { data: null, errors: result.errors.map((error) => ({ ...error.toJSON(), extensions: { code: 'BAD_USER_INPUT' } })) }];
    }
    const answer = { data: result.data ?? null };
    if (result.errors?.length) answer.errors = result.errors.map((error) => this.#publicError(error));
    return [200, answer];
  }

  // Our own input and rule errors go out as they are; anything else is logged and answered vaguely so
  // no internal detail (SQL, paths) leaks to a caller.
  #publicError(error) {
    const code = error.originalError?.extensions?.code ?? error.extensions?.code;
    if (!error.originalError || code) return error.toJSON();
    return this.#internalError(error.originalError, error.path);
  }

  // A failure nobody expected: logged, and answered with none of its detail.
  #internalError(cause, path) {
    this.log(`marketplace operation failed: ${cause.stack ?? cause}`);
    return { message: 'internal error', path, extensions: { code: 'INTERNAL' } };
  }
}
