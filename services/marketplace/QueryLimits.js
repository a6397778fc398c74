// Validation rules that bound the work one request can ask for: the nesting depth of selections and the
// number of fields selected in total (fragments counted where they are spread). Only one operation per
// document is served.
//
// Schema introspection is a development convenience: with it on, an operation that asks only for
// introspection fields may be as deep and wide as the standard introspection query (the one GraphiQL
// and code generators send, with every option), and no more; with it off, __schema and __type are
// refused.
import { getIntrospectionQuery, GraphQLError, Kind, NoSchemaIntrospectionCustomRule, parse } from 'graphql';

function measure(selectionSet, fragments, depth, totals, seen) {
  if (!selectionSet) return;
  totals.depth = Math.max(totals.depth, depth);
  for (const selection of selectionSet.selections) {
    if (totals.fields > totals.maxFields) return; // already refused; stop before a fragment bomb costs time
    if (selection.kind === Kind.FIELD) {
      totals.fields++;
      measure(selection.selectionSet, fragments, depth + 1, totals, seen);
    } else if (selection.kind === Kind.INLINE_FRAGMENT) {
      measure(selection.selectionSet, fragments, depth, totals, seen);
    } else if (selection.kind === Kind.FRAGMENT_SPREAD) {
      const name = selection.name.value;
      if (seen.has(name)) continue; // cycles are reported by the standard rules
      const fragment = fragments.get(name);
      if (fragment) measure(fragment.selectionSet, fragments, depth, totals, new Set([...seen, name]));
    }
  }
}

function measureOperation(operation, fragments) {
  const totals = { depth: 0, fields: 0, maxFields: Infinity };
  measure(operation.selectionSet, fragments, 1, totals, new Set());
  return totals;
}

function fragmentsOf(document) {
  return new Map(
    document.definitions
      .filter((definition) => definition.kind === Kind.FRAGMENT_DEFINITION)
      .map((fragment) => [fragment.name.value, fragment]),
  );
}

// The depth and field count of the standard introspection query with every option the library knows.
function standardIntrospectionSize() {
  const document = parse(
    getIntrospectionQuery({
      descriptions: true,
      specifiedByUrl: true,
      directiveIsRepeatable: true,
      schemaDescription: true,
      inputValueDeprecation: true,
      oneOf: true,
    }),
  );
  const operation = document.definitions.find((definition) => definition.kind === Kind.OPERATION_DEFINITION);
  return measureOperation(operation, fragmentsOf(document));
}

export const introspectionSize = standardIntrospectionSize();

const asksOnlyIntrospection = (operation) =>
  operation.selectionSet.selections.every((selection) => selection.kind === Kind.FIELD && selection.name.value.startsWith('__'));

export function queryLimitRules({ maxDepth, maxFields, introspection = false }) {
  return [
    ...(introspection ? [] : [NoSchemaIntrospectionCustomRule]),
    (context) => {
      const document = context.getDocument();
      const operations = document.definitions.filter((definition) => definition.kind === Kind.OPERATION_DEFINITION);
      if (operations.length > 1) context.reportError(new GraphQLError('one operation per request'));
      const fragments = fragmentsOf(document);
      for (const operation of operations) {
        const limits =
          introspection && asksOnlyIntrospection(operation)
            ? { depth: Math.max(maxDepth, introspectionSize.depth), fields: Math.max(maxFields, introspectionSize.fields) }
            : { depth: maxDepth, fields: maxFields };
        const totals = { depth: 0, fields: 0, maxFields: limits.fields };
        measure(operation.selectionSet, fragments, 1, totals, new Set());
        if (totals.depth > limits.depth) context.reportError(new GraphQLError(`query is nested deeper than ${limits.depth}`));
        if (totals.fields > limits.fields) context.reportError(new GraphQLError(`query selects more than ${limits.fields} fields`));
      }
      return {};
    },
  ];
}
