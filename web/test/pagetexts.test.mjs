// The page's static texts: written into index.html from the program's catalogue when the site
// is built (tools/fill-texts.mjs), so that the page shows every word before its script runs,
// and says in full why it could not start where its model (which carries the catalogue) does
// not load. In the three engines, and the filling itself against a small page of its own.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fillTexts } from '../tools/fill-texts.mjs';
import { engineNames, launchEngine } from './engines.mjs';
import { serve, siteDir } from './support.mjs';

describe('the page\'s texts filled in at build time', () => {
  const texts = {
    Plain: 'Tyngdlek',
    Marked: '&Kopiera länken',
    Ampersand: 'Ek && Ep',
    Markup: '<b> "x"',
  };
  // [source, built]
  const cases = [
    ['<p data-text="Plain"></p>', '<p>Tyngdlek</p>'],
    // Before the children the element has: a menu entry's key.
    ['<button type="button" data-text="Plain"><kbd>Ctrl+H</kbd></button>',
      '<button type="button">Tyngdlek<kbd>Ctrl+H</kbd></button>'],
    ['<img src="ball.png" data-alt-text="Plain" draggable="false">',
      '<img src="ball.png" alt="Tyngdlek" draggable="false">'],
    ['<button data-title-text="Plain" data-text="Marked"></button>',
      '<button title="Tyngdlek">Kopiera länken</button>'],
    ['<meta name="description" data-content-text="Ampersand">',
      '<meta name="description" content="Ek &amp; Ep">'],
    ['<p data-aria-label-text="Markup" data-text="Markup"></p>',
      '<p aria-label="&lt;b&gt; &quot;x&quot;">&lt;b&gt; &quot;x&quot;</p>'],
    ['<p class="a">no text of its own</p>', '<p class="a">no text of its own</p>'],
  ];
  test('each kind of mark, the window\'s key letters left out, markup escaped', () => {
    for (const [source, built] of cases) assert.equal(fillTexts(source, texts), built, source);
  });

  test('a name the catalogue lacks stops the build', () => {
    assert.throws(() => fillTexts('<p data-text="Missing"></p>', texts), /Missing/);
    assert.throws(() => fillTexts('<p data-title-text="Missing"></p>', texts), /Missing/);
  });

  test('the built page holds its words and no mark is left', () => {
    const html = readFileSync(join(siteDir, 'index.html'), 'utf8');
    assert.doesNotMatch(html, /data-(?:[\w-]+-)?text=/);
    for (const wanted of ['<title>Tyngdlek</title>',
      '>Tyngdlek – ett program för undervisning i mekanik</div>',
      '>Skall helskärmsläge inträdas?</p>', 'alt="Bollen"', '>Kopiera länken</button>',
      'title="Visa hela inspelningen (Alt+V)">Visa allt</button>',
      '>Släpp bollen från höjd…<kbd>Ctrl+H</kbd></button>']) {
      assert.ok(html.includes(wanted), wanted);
    }
  });
});

let server;
before(async () => {
  // A model's file that is none: the page's module loads, its model does not.
  server = await serve(siteDir, { '/tyngdlek.wasm': ['application/wasm', Buffer.from('ingen modell')] });
});
after(async () => {
  await server?.close();
});

for (const engine of engineNames) {
  describe(`the page without its model in ${engine}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(engine);
    });
    after(async () => {
      await browser?.close();
    });

    test('shows the scene\'s words and says in full why it did not start', async () => {
      const page = await browser.newPage();
      try {
        await page.goto(server.url);
        await page.waitFor(() => document.body.dataset.failed === 'true', null, { timeout: 30000 });
        const shown = await page.evaluate(() => {
          const failure = document.getElementById('failure');
          return {
            title: document.title,
            credit: document.getElementById('credit').textContent,
            failure: failure.textContent,
            failureShown: failure.getClientRects().length > 0,
          };
        });
        assert.equal(shown.title, 'Tyngdlek');
        assert.equal(shown.credit, 'Tyngdlek – ett program för undervisning i mekanik');
        assert.match(shown.failure, /^Tyngdlek kunde inte starta: \S/);
        assert.doesNotMatch(shown.failure, /%1/);
        assert.ok(shown.failureShown, 'the failure is shown');
      } finally {
        await page.close();
      }
    });
  });
}
