// The build this script belongs to: its version and a hash of the site's files, written in by
// web/build.mjs (the same stamp stands in index.html, in the service worker and in the address
// of every file the page loads).
export const Build = '@TYNGDLEK-BUILD@';
