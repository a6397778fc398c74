// Query documents compiled once into a writer of the answer's JSON text. The client sends the same few
// read documents over and over; graphql-js walks every field of every answer through its general
// executor, and the answer is then built a second time by JSON.stringify. A compiled query resolves
// the root fields with the same root resolvers, then walks the selection set it worked out once and
// writes the JSON text directly, with the schema's own scalar serialisers.
//
// Only the plain shape is compiled: a query operation of object types, lists and scalars, with fields,
// aliases and fragments and no directives or introspection. Anything else, and any answer that does
// not fit (a resolver that throws, a null in a non-null place, a field that is a function), gives
// null, and the caller runs the document through graphql-js instead, which answers the errors exactly
// as it always does. Queries only read, so running one again that way is harmless.
import {
  getArgumentValues,
  getNamedType,
  getVariableValues,
  isListType,
  isNonNullType,
  isObjectType,
  isLeafType,
  Kind,
} from 'graphql';

class Unfit extends Error {}
const unfit = new Unfit();

// Merges the fields of a selection set by response key, in order of first appearance (as graphql-js
// does). Returns null when the set holds something the compiler leaves to graphql-js.
function collect(selectionSet, fragments, into = new Map()) {
  for (const selection of selectionSet.selections) {
    if (selection.directives?.length) return null;
    if (selection.kind === Kind.FIELD) {
      if (selection.name.value.startsWith('__')) return null;
      const key = selection.alias?.value ?? selection.name.value;
      const nodes = into.get(key);
      if (nodes) nodes.push(selection);
      else into.set(key, [selection]);
    } else {
      const fragment = selection.kind === Kind.FRAGMENT_SPREAD ? fragments.get(selection.name.value) : selection;
      if (!fragment || fragment.directives?.length || !collect(fragment.selectionSet, fragments, into)) return null;
    }
  }
  return into;
}

// A writer (value) -> JSON text for a value of `type` selected by `nodes`; null when not compiled.
function writerFor(type, nodes, fragments) {
  if (isNonNullType(type)) {
    const inner = writerFor(type.ofType, nodes, fragments);
    if (!inner) return null;
    return (value) => {
      if (value === null || value === undefined) throw unfit;
      return inner(value);
    };
  }
  let write;
  if (isListType(type)) {
    const item = writerFor(type.ofType, nodes, fragments);
    if (!item) return null;
    write = (value) => {
      if (!Array.isArray(value)) throw unfit;
      let text = '[';
      for (let i = 0; i < value.length; i++) text += (i ? ',' : '') + item(value[i]);
      return `${text}]`;
    };
  } else if (isLeafType(type)) {
    write = (value) => {
      const serialised = type.serialize(value);
      if (serialised === undefined) throw unfit;
      return JSON.stringify(serialised);
    };
  } else if (isObjectType(type)) {
    const fields = new Map();
    for (const node of nodes) {
      if (!node.selectionSet || !collect(node.selectionSet, fragments, fields)) return null;
    }
    const members = [];
    for (const [key, fieldNodes] of fields) {
      const definition = type.getFields()[fieldNodes[0].name.value];
      if (!definition || fieldNodes.some((node) => node.arguments?.length)) return null;
      const member = writerFor(definition.type, fieldNodes, fragments);
      if (!member) return null;
      members.push({ prefix: `${JSON.stringify(key)}:`, name: definition.name, write: member });
    }
    write = (value) => {
      if (typeof value !== 'object') throw unfit;
      let text = '{';
      for (let i = 0; i < members.length; i++) {
        const { prefix, name, write: member } = members[i];
        const field = value[name];
        if (typeof field === 'function' || typeof field?.then === 'function') throw unfit;
        text += (i ? ',' : '') + prefix + member(field);
      }
      return `${text}}`;
    };
  } else {
    return null;
  }
  return (value) => (value === null || value === undefined ? 'null' : write(value));
}

// Compiles the (validated) document; null when it is not of the plain shape.
export function compileQuery(schema, document) {
  const operations = document.definitions.filter((definition) => definition.kind === Kind.OPERATION_DEFINITION);
  if (operations.length !== 1 || operations[0].operation !== 'query' || operations[0].directives?.length) return null;
  const operation = operations[0];
  const fragments = new Map(
    document.definitions.filter((definition) => definition.kind === Kind.FRAGMENT_DEFINITION).map((fragment) => [fragment.name.value, fragment]),
  );
  const queryType = schema.getQueryType();
  const fields = collect(operation.selectionSet, fragments);
  if (!queryType || !fields) return null;
  const roots = [];
  for (const [key, nodes] of fields) {
    if (nodes.length !== 1) return null;
    const definition = queryType.getFields()[nodes[0].name.value];
    if (!definition) return null;
    const write = writerFor(definition.type, nodes, fragments);
    if (!write) return null;
    roots.push({ prefix: `${JSON.stringify(key)}:`, name: definition.name, definition, node: nodes[0], write });
  }
  const variableDefinitions = operation.variableDefinitions ?? [];
  // Arguments written inline are the same for every request: coerce them once.
  let constantArguments = null;
  if (variableDefinitions.length === 0) {
    try {
      constantArguments = roots.map((root) => getArgumentValues(root.definition, root.node));
    } catch {
      return null;
    }
  }
  const namedTypes = roots.map((root) => getNamedType(root.definition.type));
  if (namedTypes.some((type) => !type)) return null;
  // The text written for each answer object, while the object lives: a resolver that answers the
  // same object again (a page of lots kept since nothing changed) gets its text without a new walk.
  // Answers are never changed once a resolver has given them.
  const written = roots.map(() => new WeakMap());

  // Resolves to the whole answer's JSON text, or null when graphql-js should answer instead.
  return async function run(rootValue, contextValue, variables, operationName) {
    if (operationName !== undefined && operationName !== operation.name?.value) return null;
    let argumentsOf = constantArguments;
    try {
      if (!argumentsOf) {
        const coerced = getVariableValues(schema, variableDefinitions, variables ?? {}, { maxErrors: 1 });
        if (coerced.errors) return null;
        argumentsOf = roots.map((root) => getArgumentValues(root.definition, root.node, coerced.coerced));
      }
      const values = await Promise.all(
        roots.map((root, i) => {
          const resolver = rootValue?.[root.name];
          return typeof resolver === 'function' ? resolver(argumentsOf[i], contextValue) : resolver;
        }),
      );
      let text = '{"data":{';
      for (let i = 0; i < roots.length; i++) {
        const value = values[i];
        let member = typeof value === 'object' && value !== null ? written[i].get(value) : undefined;
        if (member === undefined) {
          member = roots[i].write(value);
          if (typeof value === 'object' && value !== null) written[i].set(value, member);
        }
        text += (i ? ',' : '') + roots[i].prefix + member;
      }
      return `${text}}}`;
    } catch {
      return null;
    }
  };
}
