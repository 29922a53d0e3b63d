// "Läs upp" in a comment is no text.
/* Nor "Höjd" here. */
import { T } from './texts.js';

export function show(button, t) {
  button.textContent = 'Fortsätt';
  status.textContent = `Tid ${t} s`;
  ask("Ange höjd:");
  ask('Ange skalan:');
  say('höjden är okänd');
  if (event.key === 'Escape' || event.key === 'ArrowUp') return;
  if (event.code === 'KeyG' || event.key === 'PrintScreen') return;
  g.measureText('Åg');
  g.fillStyle = '#fff';
  label.textContent = T.PauseButton;
  return { mode: 'text/plain', name: 'tyngdlek-first-move' };
}
