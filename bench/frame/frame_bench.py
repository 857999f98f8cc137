#!/usr/bin/env python3
"""Frame benchmark: the real program on a private Xvfb 1024x768x24, scripted through the intro and a
busy game (aim and fire every 0.25 s), measured from outside.

Frame times come from a probe preloaded into the program (libswapprobe.so beside this script): it
notes the monotonic time after every SDL_GL_SwapWindow and writes the times to a file when the
program exits. CPU time comes from /proc/<pid>/stat (the process) and /proc/<pid>/task/<pid>/stat
(the main thread), read at the start and end of each measured span. Start-up is the time from
starting the program to its first swap. Each run ends through the menu's EXIT item.

With --menu S the busy game is left out: the menu is opened and a key pressed in it every 0.25 s
for S seconds, and the longest wait between two frames is told. --track FILE plays that MIDI file
in place of the game's track. The exit is timed from the Return on the menu's EXIT item to the
program's end.

Usage: frame_bench.py [--rounds N] [--intro S] [--play S] [--menu S] [--track FILE] PROGRAM [PROGRAM ...]
Each PROGRAM is a path to the game, optionally preceded by VAR=VALUE settings for its environment,
as one argument: 'LP_NUM_THREADS=4 build/game/murkwell'. The programs run interleaved, one round
after the other (A B A B ...). The game's data folder is the run folder beside the program's
folder (build/run for build/game/murkwell) unless --run-dir is given; each run works on a copy. LP_NUM_THREADS is removed from the inherited environment, so that the
program runs with its default settings unless a PROGRAM sets it.
"""

import argparse
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LATE = 0.0175  # seconds: a frame longer than this is late
TICK = os.sysconf("SC_CLK_TCK")
HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_seconds(pid, tid=None):
    path = f"/proc/{pid}/stat" if tid is None else f"/proc/{pid}/task/{tid}/stat"
    with open(path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def xdotool(display, *arguments):
    return subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


class Display:
    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                        "-nolisten", "tcp"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            c = os.read(read, 1)
            if not c:
                raise RuntimeError("Xvfb did not start")
            number += c
        os.close(read)
        self.name = ":" + number.decode().strip()

    def close(self):
        self.server.terminate()
        self.server.wait()


class Span:
    """CPU and time at the start of a measured span."""

    def __init__(self, pid):
        self.pid = pid
        self.start = time.monotonic_ns()
        self.process = cpu_seconds(pid)
        self.main = cpu_seconds(pid, pid)

    def finish(self):
        self.end = time.monotonic_ns()
        self.process = cpu_seconds(self.pid) - self.process
        self.main = cpu_seconds(self.pid, self.pid) - self.main
        return self


def frame_figures(swaps, span):
    inside = [t for t in swaps if span.start <= t <= span.end]
    if len(inside) < 3:
        return None
    frames = [(b - a) / 1e9 for a, b in zip(inside, inside[1:])]
    ordered = sorted(frames)
    return {
        "fps": len(frames) / ((inside[-1] - inside[0]) / 1e9),
        "late": 100.0 * sum(1 for f in frames if f > LATE) / len(frames),
        "p99": 1000.0 * ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))],
        "cpu": 1000.0 * span.process / len(frames),
        "main": 1000.0 * span.main / len(frames),
        "longest": 1000.0 * ordered[-1],
    }


def run_once(spec, args):
    words = shlex.split(spec)
    settings = dict(w.split("=", 1) for w in words[:-1])
    program = os.path.abspath(words[-1])
    run_dir = args.run_dir or os.path.join(os.path.dirname(program), "..", "run")
    display = Display()
    folder = tempfile.mkdtemp(prefix="murkwell-bench-")
    try:
        shutil.copytree(run_dir, folder, dirs_exist_ok=True)
        if args.track:
            shutil.copyfile(args.track, os.path.join(folder, "gametrack.mid"))
        log = os.path.join(folder, "swaps.txt")
        env = {k: v for k, v in os.environ.items() if k != "LP_NUM_THREADS"}
        env.update(DISPLAY=display.name, SDL_AUDIODRIVER="dummy", MURKWELL_SWAP_LOG=log,
                   LD_PRELOAD=args.probe)
        env.update(settings)
        output = open(os.path.join(folder, "output.txt"), "w")
        launched = time.monotonic_ns()
        game = subprocess.Popen([program], cwd=folder, env=env, stdout=output, stderr=output)
        try:
            deadline = time.monotonic() + 20
            while not xdotool(display.name, "search", "--name", "^Murkwell 1.0$"):
                if game.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError("the program showed no window")
                time.sleep(0.05)
            time.sleep(1.0)
            intro = Span(game.pid)
            time.sleep(args.intro)
            intro.finish()

            play = menu = None
            if args.menu > 0:
                xdotool(display.name, "key", "Escape")
                time.sleep(0.5)
                menu = Span(game.pid)
                for step in range(int(args.menu / 0.25)):
                    # Down and Up in turn: the menu stays on its first two items.
                    xdotool(display.name, "key", "Down" if step % 2 == 0 else "Up")
                    time.sleep(0.25)
                menu.finish()
                keys = ("Up", "Down", "Down", "Down")
            else:
                # The game reads the button once a frame: a press and its release are held apart for a few.
                xdotool(display.name, "mousemove", "512", "384", "mousedown", "1", "sleep", "0.1", "mouseup", "1")
                time.sleep(3.0)  # "Get ready"
                play = Span(game.pid)
                shots = 0
                begun = time.monotonic()
                while time.monotonic() < begun + args.play:
                    # Sweep the aim across the upper half of the screen.
                    x = 112 + (shots * 53) % 800
                    y = 120 + (shots * 37) % 240
                    xdotool(display.name, "mousemove", str(x), str(y), "mousedown", "1", "sleep", "0.1", "mouseup", "1")
                    shots += 1
                    time.sleep(max(0.0, begun + 0.25 * shots - time.monotonic()))
                play.finish()
                keys = ("Escape", "Down", "Down", "Down")

            for key in keys:
                xdotool(display.name, "key", key)
                time.sleep(0.3)
            chosen = time.monotonic()
            xdotool(display.name, "key", "Return")
            game.wait(timeout=20)
            ended = time.monotonic() - chosen
        except BaseException:
            game.kill()
            game.wait()
            raise
        output.close()
        if game.returncode != 0 or not os.path.exists(log):
            raise RuntimeError(f"the program ended with {game.returncode}: " +
                               open(os.path.join(folder, "output.txt")).read()[-2000:])
        with open(log) as f:
            swaps = [int(line) for line in f if line.strip()]
        if not swaps:
            raise RuntimeError("no frame was presented")
        return {
            "startup": (swaps[0] - launched) / 1e6,
            "intro": frame_figures(swaps, intro),
            "play": frame_figures(swaps, play) if play else None,
            "menu": frame_figures(swaps, menu) if menu else None,
            "exit": 1000.0 * ended,
        }
    finally:
        display.close()
        shutil.rmtree(folder, ignore_errors=True)


def spread(values, form):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return (form % statistics.median(values)) + " (" + (form % min(values)) + "-" + (form % max(values)) + ")"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--intro", type=float, default=5.0, help="seconds of intro measured")
    parser.add_argument("--play", type=float, default=20.0, help="seconds of busy play measured")
    parser.add_argument("--menu", type=float, default=0.0, help="seconds of menu measured, in place of the play")
    parser.add_argument("--track", help="a MIDI file played in place of the game's track")
    parser.add_argument("--run-dir", help="the game's data folder")
    parser.add_argument("--probe", default=os.path.join(HERE, "libswapprobe.so"))
    args = parser.parse_args()
    args.probe = os.path.abspath(args.probe)
    if not os.path.exists(args.probe):
        sys.exit(f"no probe at {args.probe}")

    results = {spec: [] for spec in args.programs}
    for round_ in range(args.rounds):
        for spec in args.programs:
            r = run_once(spec, args)
            results[spec].append(r)
            p, i, m = r["play"] or {}, r["intro"] or {}, r["menu"] or {}
            phase = (f"menu {m.get('fps', 0):.1f} fps, longest frame {m.get('longest', 0):.0f} ms" if r["menu"] else
                     f"play {p.get('fps', 0):.1f} fps, {p.get('late', 0):.2f} % late, p99 {p.get('p99', 0):.1f} ms, "
                     f"CPU {p.get('cpu', 0):.1f} ms/frame (main {p.get('main', 0):.1f})")
            print(f"round {round_ + 1} {spec}: start-up {r['startup']:.0f} ms; "
                  f"intro {i.get('fps', 0):.1f} fps, {i.get('late', 0):.1f} % late, CPU {i.get('cpu', 0):.1f} ms/frame; "
                  f"{phase}; exit {r['exit']:.0f} ms", flush=True)

    print("\nmedian (min-max) over", args.rounds, "rounds")
    if args.menu > 0:
        print("| program | start-up ms | intro fps | menu fps | longest menu frame ms | exit ms |")
        print("|---|---|---|---|---|---|")
    else:
        print("| program | start-up ms | intro fps | intro late % | play fps | play late % | play p99 ms "
              "| process CPU ms/frame | main thread CPU ms/frame | exit ms |")
        print("|---|---|---|---|---|---|---|---|---|---|")
    for spec, runs in results.items():
        def field(phase, key, form):
            return spread([(r[phase] or {}).get(key) for r in runs], form)
        exit_ms = spread([r["exit"] for r in runs], "%.0f")
        if args.menu > 0:
            print(f"| {spec} | {spread([r['startup'] for r in runs], '%.0f')} | {field('intro', 'fps', '%.1f')} "
                  f"| {field('menu', 'fps', '%.1f')} | {field('menu', 'longest', '%.0f')} | {exit_ms} |")
        else:
            print(f"| {spec} | {spread([r['startup'] for r in runs], '%.0f')} | {field('intro', 'fps', '%.1f')} "
                  f"| {field('intro', 'late', '%.1f')} | {field('play', 'fps', '%.1f')} | {field('play', 'late', '%.2f')} "
                  f"| {field('play', 'p99', '%.1f')} | {field('play', 'cpu', '%.1f')} | {field('play', 'main', '%.2f')} "
                  f"| {exit_ms} |")

if __name__ == "__main__":
    main()
