"""The README's Slurm recipe (a job array of sweep shards, then the merge) on a one-node Slurm
cluster that the test configures in a scratch folder, starts and stops: munged, slurmctld and
slurmd as root, on ports of their own."""

import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time

import pytest

from conftest import readme_recipe, sorted_by_run

PROGRAMS = ["munged", "mungekey", "slurmctld", "slurmd", "sbatch", "sinfo", "squeue", "scontrol"]

SLURM_CONF = """\
ClusterName=vantreltest
SlurmctldHost={host}(127.0.0.1)
SlurmctldPort={ctld_port}
SlurmdPort={slurmd_port}
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket={scratch}/munge/munge.sock
CredType=cred/munge
StateSaveLocation={scratch}/state
SlurmdSpoolDir={scratch}/spool
SlurmctldPidFile={scratch}/slurmctld.pid
SlurmdPidFile={scratch}/slurmd.pid
SlurmctldLogFile={scratch}/slurmctld.log
SlurmdLogFile={scratch}/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/builtin
MpiDefault=none
ReturnToService=2
# The recipe asks 16 CPUs a task: the node says it has 256, so that all 16 tasks run at once
# whatever the machine has.
SlurmdParameters=config_overrides
NodeName={host} NodeAddr=127.0.0.1 CPUs=256 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
"""


def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(condition, seconds: float, what: str) -> None:
    end = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.2)


def pid_of(path: pathlib.Path):
    try:
        return int(path.read_text().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def alive(pid) -> bool:
    if pid is None:
        return False
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


@pytest.fixture
def slurm():
    """A running one-node cluster: the environment its commands need (SLURM_CONF)."""
    missing = [d for d in PROGRAMS if shutil.which(d) is None]
    if missing:
        pytest.skip(f"Slurm or munge is not installed (Debian: slurm-wlm munge): no {missing}")
    if os.geteuid() != 0:
        pytest.skip("a one-node Slurm cluster needs root to start slurmd")
    # A short path: munge's socket name must fit in a socket address.
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="vtslurm-"))
    for sub in ["munge", "state", "spool"]:
        (scratch / sub).mkdir(mode=0o700)
    # The daemons run without the sanitizer's runtime that the tests' interpreter preloads.
    daemon_env = {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}
    munge = scratch / "munge"
    key = munge / "munge.key"
    subprocess.run(["mungekey", "--create", f"--keyfile={key}"], check=True, env=daemon_env)
    key.chmod(0o400)
    subprocess.run(["munged", "--force", f"--socket={munge}/munge.sock", f"--key-file={key}",
                    f"--pid-file={munge}/munged.pid", f"--log-file={munge}/munged.log",
                    f"--seed-file={munge}/munged.seed"], check=True, env=daemon_env)
    conf = scratch / "slurm.conf"
    conf.write_text(SLURM_CONF.format(host=socket.gethostname().split(".")[0], scratch=scratch,
                                      ctld_port=free_port(), slurmd_port=free_port()))
    env = dict(os.environ, SLURM_CONF=str(conf))
    daemon_env["SLURM_CONF"] = str(conf)
    try:
        subprocess.run(["slurmctld", "-f", str(conf), "-i"], check=True, env=daemon_env)
        subprocess.run(["slurmd", "-f", str(conf), "-N", socket.gethostname().split(".")[0]],
                       check=True, env=daemon_env)

        def idle():
            done = subprocess.run(["sinfo", "-h", "-o", "%t"], env=env, capture_output=True,
                                  text=True)
            return done.stdout.strip() == "idle"

        wait_for(idle, 30, "the node to come up (see slurmctld.log and slurmd.log)")
        yield env
    finally:
        subprocess.run(["scontrol", "shutdown"], env=env, capture_output=True)
        daemons = [pid_of(scratch / "slurmctld.pid"), pid_of(scratch / "slurmd.pid")]
        try:
            wait_for(lambda: not any(alive(p) for p in daemons), 15, "Slurm to stop")
        finally:
            for pid in daemons:
                if alive(pid):
                    os.kill(pid, 15)
            munged = pid_of(munge / "munged.pid")
            subprocess.run(["munged", "--stop", f"--socket={munge}/munge.sock"],
                           env=daemon_env, capture_output=True)
            wait_for(lambda: not alive(munged), 15, "munged to stop")
            shutil.rmtree(scratch, ignore_errors=True)


def test_slurm_recipe_gives_the_lines_of_simrun_sweep(swept, slurm):
    folder, expected = swept
    for old in folder.glob("shard*.jsonl"):
        old.unlink()
    (folder / "sweep.jsonl").unlink(missing_ok=True)
    script = readme_recipe("slurm-script")
    assert "cd /data/vantrel\n" in script
    (folder / "sweep.sbatch").write_text(script.replace("cd /data/vantrel\n", f"cd {folder}\n"))
    subprocess.run(["bash", "-euc", readme_recipe("slurm-submit")], cwd=folder, env=slurm,
                   check=True, timeout=60)

    def finished():
        queue = subprocess.run(["squeue", "-h"], env=slurm, capture_output=True, text=True)
        return queue.returncode == 0 and not queue.stdout.strip()

    wait_for(finished, 180, "the job array and the merge")
    assert sorted(p.name for p in folder.glob("shard*.jsonl")) == sorted(
        f"shard{k}.jsonl" for k in range(1, 17))
    assert sorted_by_run((folder / "sweep.jsonl").read_text()) == sorted_by_run(expected)
