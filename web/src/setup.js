// A lesson's set-up in the page's address (e.g. ?kropp=Mars&hojd=10&paus): the query is handed
// to the model (src/setup), which reads it with the same rules as the desktop's command line.
// Only the names of the page's own test hooks are taken out first; nothing in the address is
// ever run, loaded or fetched.
const pageHooks = ['provklocka'];

export function setupQuery(search) {
  const query = new URLSearchParams(search);
  for (const name of pageHooks) query.delete(name);
  return query.toString();
}
