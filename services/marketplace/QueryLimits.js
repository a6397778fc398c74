// Validation rules that bound the work one request can ask for: the nesting depth of selections and the
// number of fields selected in total (fragments counted where they are spread). Only one operation per
// document is served.
import { GraphQLError, Kind } from 'graphql';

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

export function queryLimitRules({ maxDepth, maxFields }) {
  return [
    (context) => {
      const document = context.getDocument();
      const operations = document.definitions.filter((definition) => definition.kind === Kind.OPERATION_DEFINITION);
      if (operations.length > 1) context.reportError(new GraphQLError('one operation per request'));
      const fragments = new Map(
        document.definitions
          .filter((definition) => definition.kind === Kind.FRAGMENT_DEFINITION)
          .map((fragment) => [fragment.name.value, fragment]),
      );
      for (const operation of operations) {
        const totals = { depth: 0, fields: 0, maxFields };
        measure(operation.selectionSet, fragments, 1, totals, new Set());
        if (totals.depth > maxDepth) context.reportError(new GraphQLError(`query is nested deeper than ${maxDepth}`));
        if (totals.fields > maxFields) context.reportError(new GraphQLError(`query selects more than ${maxFields} fields`));
      }
      return {};
    },
  ];
}
