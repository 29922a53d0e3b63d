// Keys, colours and the catalogue's names only.
import { T, fill } from './texts.js';

export function keys(event, button) {
  if (event.key === 'Enter' || event.key === ' ' || event.key === 'ContextMenu') return;
  button.textContent = fill(T.HeightReadout, '1,0');
  button.style.color = '#fff';
  const half = button.offsetWidth / 2, build = /const Build = '([^']+)'/.exec(button.title);
  return half > 1 ? 'text/plain;charset=utf-8' : build;
}
