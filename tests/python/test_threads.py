"""Python threads: each has the library state of its own, objects stay with the thread that
created them, and a call lets the other threads run while it waits."""
import sqlite3
import threading
import time

import orvane
import pytest

from conftest import database_path

ADDRESS_LABEL = {"first": "Address line 1:", "second": "Street:"}


def run_in_thread(work):
    """What work() returned or raised on a thread of its own."""
    outcome = {}

    def body():
        try:
            outcome["result"] = work()
        except Exception as error:  # handed to the test's thread
            outcome["error"] = error

    thread = threading.Thread(target=body)
    thread.start()
    thread.join()
    if "error" in outcome:
        raise outcome["error"]
    return outcome["result"]


def test_two_threads_keep_their_own_connection_string(new_sample):
    databases = {"first": new_sample(), "second": new_sample()}
    with sqlite3.connect(database_path(databases["second"])) as db:
        db.execute("UPDATE web_text SET web_text = ? WHERE web_text_label = 'Address1' AND "
                   "text_id = 1", (ADDRESS_LABEL["second"],))
    both_connected = threading.Barrier(2)
    seen = {}

    def page(which):
        a = orvane.create("Orvane.address")
        a.Connection(databases[which])
        a.TextID(1)
        both_connected.wait()
        # Forms built on both threads at once, each against the database its own thread named.
        labels = set()
        for _ in range(20):
            rows = a.BuildAddress(0, 0)
            labels |= {name for name, label in ADDRESS_LABEL.items() if label in rows}
        seen[which] = labels

    threads = [threading.Thread(target=page, args=(which,)) for which in databases]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert seen == {"first": {"first"}, "second": {"second"}}

    # A thread that has set nothing has no connection string, whatever the others did.
    def untouched():
        return orvane.create("Orvane.address").BuildAddress(0, 0)

    with pytest.raises(orvane.Error) as failure:
        run_in_thread(untouched)
    assert failure.value.number == -2147467259


@pytest.mark.parametrize("use, own_result", [
    (lambda a: a.GetFirstWord("John Paul"), "John"),
    (lambda a: a.LastError, ""),
    (lambda a: setattr(a, "LastError", "from another thread"), None),
])
def test_an_object_is_used_only_by_the_thread_that_created_it(use, own_result):
    a = orvane.create("Orvane.address")
    a.LastError = "as set here"
    with pytest.raises(orvane.Error) as failure:
        run_in_thread(lambda: use(a))
    assert failure.value.number == -2147417842
    assert a.LastError == "as set here"
    # An object made on another thread serves that thread, and its results come back as values.
    assert run_in_thread(lambda: use(orvane.create("Orvane.address"))) == own_result


def test_a_call_that_waits_lets_other_threads_run(sample):
    """The address insert waits for the write lock that another Python thread holds; that thread
    can only let go if the waiting call has released the GIL (else the insert gives up after the
    library's busy time-out and fails)."""
    locked = threading.Event()

    def hold_the_write_lock():
        db = sqlite3.connect(database_path(sample), isolation_level=None)
        db.execute("BEGIN IMMEDIATE")
        locked.set()
        time.sleep(0.5)
        db.execute("COMMIT")
        db.close()

    holder = threading.Thread(target=hold_the_write_lock)
    holder.start()
    locked.wait()
    a = orvane.create("Orvane.address")
    link = a.AmmendLocation("INDIVIDUAL", 1, 0, "", "Work", "1 Quay Street", "", "", "Leeds", "",
                            "LS1 4AP", "", 1, "N", 41, connectionString=sample)
    holder.join()
    assert link > 0
