// The energy where the ball is: bars beside the scene, left of the ball's column, shown and
// hidden by "Energistaplar" in the scene's menu (the key E). What they show (kinetic,
// potential, their sum, what the bounces gave up since the release and what the 10 ms step
// took in flight, with their texts and colours) is decided by the program's presentation
// (src/presentation/EnergyBars.h, the same as the window's); the page only draws it.
import { T } from './texts.js';

export function makeEnergyBars({ program, scene, menu }) {
  const after = menu.querySelector('[data-action="tempo-2"]');
  const rule = document.createElement('hr');
  const entry = document.createElement('button');
  entry.type = 'button';
  entry.setAttribute('role', 'menuitemcheckbox');
  entry.setAttribute('aria-checked', 'false');
  entry.dataset.action = 'energyBars';
  entry.textContent = T.EnergyBarsCommand;
  const kbd = document.createElement('kbd');
  kbd.textContent = 'E';
  entry.append(kbd);
  after.after(rule, entry);

  const box = document.createElement('section');
  box.id = 'energyBars';
  box.setAttribute('aria-label', T.EnergyBarsTitle);
  box.hidden = true;
  Object.assign(box.style, {
    position: 'absolute', left: '10px', top: '80px', width: '210px', padding: '6px',
    background: 'var(--energy-bars-ground)', color: 'var(--energy-bars-text)',
    font: '9pt sans-serif',
    pointerEvents: 'none',
  });
  const title = document.createElement('div');
  title.textContent = T.EnergyBarsTitle;
  title.style.fontWeight = 'bold';
  title.style.marginBottom = '4px';
  box.append(title);
  const rows = [];
  for (let i = 0; i < 6; i += 1) {
    const row = document.createElement('div');
    row.className = 'energy-bar';
    row.style.margin = '0 0 6px';
    const line = document.createElement('div');
    line.style.display = 'flex';
    line.style.justifyContent = 'space-between';
    const label = document.createElement('span');
    const value = document.createElement('span');
    line.append(label, value);
    const track = document.createElement('div');
    Object.assign(track.style, { height: '12px', background: 'var(--energy-bars-track)' });
    const bar = document.createElement('div');
    bar.style.height = '100%';
    track.append(bar);
    row.append(line, track);
    box.append(row);
    rows.push({ label, value, bar, shown: '' });
  }
  const note = document.createElement('div');
  note.textContent = T.EnergyNote;
  note.style.color = 'var(--energy-bars-note)';
  box.append(note);
  scene.append(box);

  // Called whenever the page draws; nothing to do while the bars are hidden. For an animation
  // frame while time runs they are drawn at most 25 times a second, as on the desktop; on
  // input, a pause, a step or a replayed tick at once.
  let drawnAt = -Infinity;
  function show(everyFrame = false) {
    if (box.hidden) return;
    const now = performance.now();
    if (everyFrame && program.running() && now - drawnAt < 40) return;
    drawnAt = now;
    program.energyBars().forEach((look, i) => {
      const row = rows[i];
      const key = `${look.label}|${look.value}|${look.fraction}|${look.colour}`;
      if (row.shown === key) return;
      row.shown = key;
      row.label.textContent = look.label;
      row.value.textContent = look.value;
      row.bar.style.width = `${(look.fraction * 100).toFixed(2)}%`;
      row.bar.style.background = `#${look.colour.toString(16).padStart(6, '0')}`;
    });
  }

  function toggle() {
    box.hidden = !box.hidden;
    entry.setAttribute('aria-checked', String(!box.hidden));
    show();
  }

  function key(event, inField) {
    if (inField || event.ctrlKey || event.altKey || event.metaKey) return false;
    if (event.key !== 'e' && event.key !== 'E') return false;
    toggle();
    return true;
  }

  return { actions: { energyBars: toggle }, key, show, toggle, element: box };
}
