// The scene's menu and the keys of the whole window. The menu opens with a right click (a long
// press on a touch screen), the Menu key or Shift+F10, at the pointer or the scene's top left
// corner; the arrows move in it, Esc and Tab close it, and closed it gives the focus back to
// where it was. The window's keys: Ctrl+H, Ctrl+G, Ctrl+S, the tempo's keys (tempo.js),
// Ctrl+Shift+L, Pause; none of them while a dialog is open.
import { message, showDialog } from './dialogs.js';
import { shareSetup } from './share.js';
import { T } from './texts.js';

const $ = (id) => document.getElementById(id);

// The entries' actions and the parts they act on: dropFromHeight(), togglePause() and
// togglePanel() of the scene and the panel, the read aloud, the lesson tools, the tempo and
// `more` ways of watching shaped like it (replay.js, energybars.js: actions, key, menuOpening);
// fields.has(element) tells the panel's number fields, where "." and the Menu key are typed.
export function wireMenu({
  program, wasm, scene, panel, ball, openers, dropFromHeight, togglePause, togglePanel,
  readAloud, lessonTools, tempo, fields, more = [],
}) {
  const menu = $('sceneMenu');
  const actions = {
    readAloud: () => readAloud.readNow(),
    stopReading: () => readAloud.stop(),
    drop: dropFromHeight,
    diagram: () => lessonTools.open(),
    save: () => lessonTools.save(),
    copy: () => lessonTools.copy(),
    clear: () => lessonTools.clear(),
    panel: togglePanel,
    share: () => shareSetup(program, wasm, showDialog),
    about: () => message(`${T.AboutPageText}\n\n${wasm.aboutPage()}`,
      { href: 'tillganglighet.html', text: T.AccessibilityStatementLink }),
    ...tempo.actions,
    ...Object.assign({}, ...more.map((m) => m.actions)),
  };

  let focusBeforeMenu = null;
  function openMenu(x, y) {
    focusBeforeMenu = document.activeElement;
    $('menuPanel').textContent = panel.hidden ? T.ShowPanelCommand : T.HidePanelCommand;
    tempo.menuOpening();
    more.forEach((m) => m.menuOpening?.());
    menu.hidden = false;
    const width = menu.offsetWidth;
    const height = menu.offsetHeight;
    menu.style.left = `${Math.max(0, Math.min(x, window.innerWidth - width))}px`;
    menu.style.top = `${Math.max(0, Math.min(y, window.innerHeight - height))}px`;
    menu.querySelector('button').focus();
  }
  // Closed, the menu gives the focus back to where it was.
  function closeMenu() {
    if (menu.hidden) return;
    menu.hidden = true;
    if (menu.contains(document.activeElement) && focusBeforeMenu) focusBeforeMenu.focus();
  }
  menu.addEventListener('click', (event) => {
    const item = event.target.closest('button');
    if (!item || item.getAttribute('aria-disabled') === 'true') return;
    closeMenu();
    actions[item.dataset.action]();
  });
  menu.addEventListener('keydown', (event) => {
    const items = [...menu.querySelectorAll('button:not(:disabled)')];
    const at = items.indexOf(document.activeElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
      items[(at + step) % items.length].focus();
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      closeMenu();
    }
  });
  document.addEventListener('pointerdown', (event) => {
    if (!menu.contains(event.target)) closeMenu();
  });
  for (const target of openers) {
    target.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      openMenu(event.clientX, event.clientY);
    });
  }
  ball.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- Keys of the whole window ---------------------------------------------------------
  document.addEventListener('keydown', (event) => {
    if (document.querySelector('dialog[open]')) return;
    const inField = fields.has(event.target);
    const ctrl = event.ctrlKey && !event.altKey && !event.shiftKey;
    const key = event.key.toLowerCase();
    if (ctrl && key === 'h') {
      event.preventDefault();
      dropFromHeight();
    } else if (ctrl && key === 'g') {
      event.preventDefault();
      lessonTools.open();
    } else if (ctrl && key === 's') {
      event.preventDefault();
      lessonTools.save();
    } else if (tempo.key(event, inField) || more.some((m) => m.key(event, inField))) {
      event.preventDefault();
    } else if (event.ctrlKey && event.shiftKey && !event.altKey && key === 'l') {
      event.preventDefault();
      readAloud.readNow();
    } else if (event.key === 'Pause') {
      event.preventDefault();
      togglePause();
    } else if ((event.key === 'F10' && event.shiftKey) ||
               (event.key === 'ContextMenu' && !inField)) {
      event.preventDefault();
      const rect = scene.getBoundingClientRect();
      openMenu(rect.left + 20, rect.top + 20);
    }
  });
}
