#!/usr/bin/env python3
"""Whole-tree memory of the program at rest, after one play and after the player is stopped.

The program must be a build against the local fake server whose maker's page cannot be reached, as from
most machines (see the command in docs/ARCHITECTURE.md). Each round: a fresh home; spawn under Xvfb; at
the window + 3 s measure (rest); click into the address box, type a video's address and press Return; once
the desktop's controls say it plays, wait 10 s and measure (one play); stop it through the desktop's
controls, wait 5 s and measure (stopped). The figures are rest-compare.py's (distinct physical pages of
the whole tree counted once, PSS), measured by its own functions.

usage: medir_play_memoria.py --display :45 --rounds 5 --programa BUILD/programa/mirvane \
         --servidor BUILD/tests/youtube/mirvane_youtube_fake --porta 8791 [--ferramentas ../shared/tools]
"""
import argparse, os, runpy, shutil, signal, statistics, subprocess, sys, tempfile, time, types


def carregar_medidas(pasta):
    # rest-compare.py has a dash in its name, so its functions are read from its path rather than imported.
    return types.SimpleNamespace(**runpy.run_path(os.path.join(pasta, 'rest-compare.py')))


def esperar(cond, prazo, passo=0.05):
    fim = time.monotonic() + prazo
    while time.monotonic() < fim:
        v = cond()
        if v:
            return v
        time.sleep(passo)
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--display', required=True)
    ap.add_argument('--rounds', type=int, default=5)
    ap.add_argument('--programa', required=True)
    ap.add_argument('--servidor', required=True)
    ap.add_argument('--porta', type=int, default=8791)
    ap.add_argument('--video', default='https://youtu.be/mvNormal001')
    ap.add_argument('--ferramentas', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared', 'tools'),
                    help='the folder of rest-compare.py (../shared/tools beside the checkout)')
    a = ap.parse_args()
    rc = carregar_medidas(a.ferramentas)

    filhos = []
    xvfb = subprocess.Popen(['Xvfb', a.display, '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    filhos.append(xvfb)
    esperar(lambda: subprocess.run(['xdpyinfo'], env=dict(os.environ, DISPLAY=a.display),
                                   capture_output=True).returncode == 0, 10, 0.1)
    barramento = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address'],
                                  stdout=subprocess.PIPE, text=True)
    filhos.append(barramento)
    endereco_dbus = barramento.stdout.readline().strip()
    servidor = subprocess.Popen([a.servidor, '--port', str(a.porta)], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    filhos.append(servidor)
    time.sleep(1)
    casas = tempfile.mkdtemp(prefix='medir-play-')
    rodadas = []
    try:
        for r in range(a.rounds):
            casa = tempfile.mkdtemp(prefix='h', dir=casas)
            env = dict(os.environ, DISPLAY=a.display, HOME=casa, XDG_CONFIG_HOME=casa + '/.config',
                       XDG_DATA_HOME=casa + '/.local/share', XDG_CACHE_HOME=casa + '/.cache', TMPDIR=casa,
                       QTWEBENGINE_DISABLE_SANDBOX='1', LANG='en_US.UTF-8',
                       DBUS_SESSION_BUS_ADDRESS=endereco_dbus)
            env.pop('QT_QPA_PLATFORM', None)

            def mpris(*args):
                return subprocess.run(['dbus-send', '--session', '--print-reply',
                                       '--dest=org.mpris.MediaPlayer2.mirvane', '/org/mpris/MediaPlayer2'] +
                                      list(args), env=env, capture_output=True, text=True).stdout

            def estado():
                return mpris('org.freedesktop.DBus.Properties.Get', 'string:org.mpris.MediaPlayer2.Player',
                             'string:PlaybackStatus')

            t0 = time.monotonic()
            p = subprocess.Popen([a.programa], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 start_new_session=True)
            janela = esperar(lambda: subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^Mirvane'],
                                                    env=env, capture_output=True, text=True).stdout.split(), 30, 0.02)
            rodada = {'round': r + 1}
            if janela:
                time.sleep(3)
                rodada['repouso'] = rc.measure(p.pid)
                # A click into the address box (left of the bottom bar) gives it the keyboard.
                geo = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', janela[0]], env=env,
                                     capture_output=True, text=True).stdout
                altura = int(dict(l.split('=', 1) for l in geo.split())['HEIGHT'])
                subprocess.run(['xdotool', 'mousemove', '--window', janela[0], '195', str(altura - 25),
                                'click', '1'], env=env)
                time.sleep(0.3)
                subprocess.run(['xdotool', 'type', '--delay', '5', a.video], env=env)
                subprocess.run(['xdotool', 'key', 'Return'], env=env)
                tocou = esperar(lambda: 'Playing' in estado(), 30, 0.2)
                rodada['tocou'] = bool(tocou)
                if tocou:
                    time.sleep(10)
                    rodada['play'] = rc.measure(p.pid)
                    mpris('org.mpris.MediaPlayer2.Player.Stop')
                    rodada['parou'] = bool(esperar(lambda: 'Stopped' in estado(), 10, 0.2))
                    time.sleep(5)
                    rodada['parado'] = rc.measure(p.pid)
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait()
            time.sleep(0.5)
            shutil.rmtree(casa, ignore_errors=True)
            rodadas.append(rodada)
            partes = [f"# round {r + 1}:"]
            for k in ('repouso', 'play', 'parado'):
                if k in rodada:
                    m = rodada[k]
                    partes.append(f"{k} distinct {m['distinct'] / 1024:.0f} MB PSS {m['pss'] / 1024:.0f} MB "
                                  f"({m['pids']} processes);")
            partes.append(f"played {rodada.get('tocou')}, stopped {rodada.get('parou')}; load {rc.load1():.1f}")
            print(' '.join(partes), flush=True)
    finally:
        for f in reversed(filhos):
            f.kill()
            f.wait()
        shutil.rmtree(casas, ignore_errors=True)

    def fmt(xs):
        return f'{statistics.median(xs):.0f} ({min(xs):.0f}-{max(xs):.0f})' if xs else 'n/a'
    for k, nome in (('repouso', 'at rest (3 s)'), ('play', 'one play (10 s in)'), ('parado', 'stopped (5 s after)')):
        v = [r[k] for r in rodadas if k in r]
        print(f"{nome}: {len(v)}/{len(rodadas)} runs; distinct MB {fmt([m['distinct'] / 1024 for m in v])}, "
              f"PSS MB {fmt([m['pss'] / 1024 for m in v])}, processes {fmt([m['pids'] for m in v])}")


if __name__ == '__main__':
    main()
