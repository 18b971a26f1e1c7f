#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "orvane/object.hpp"

// The requests of a busy membership site, for load and fault runs: each load thread plays one
// page-script host thread, with its own objects, connection string, text set and debug switches,
// saving addresses, people, contacts and numbers of owners that every thread shares, building
// forms, merging e-mails and saving report pages.
namespace orvane::test {

// The size of a load run: ORVANE_LOAD_THREADS threads (default 4) of ORVANE_LOAD_CALLS calls each
// (default 200); scripts/stress runs 16 of 2,000.
struct LoadScale {
  int threads = 4;
  int callsPerThread = 200;
};
LoadScale loadScale();

// The owners that every thread works on, so that threads meet at the same owners' main flags.
struct SharedOwners {
  std::vector<std::int32_t> individuals;
  std::vector<std::int32_t> organisations;
};

// Prepares a database that holds the sample data for `threads` load threads: a text set of each
// thread's own (its caption of the country field names the thread) and a report of each
// thread's own. Gives the owners the threads share.
SharedOwners prepareLoad(const std::string& connectionString, int threads);

// The connection string of a thread: the same database as `connectionString`, written so that no
// two threads share the text. On PostgreSQL the session carries the thread's number as its
// application name, so a thread can ask the server whose connection it holds.
std::string threadConnectionString(const std::string& connectionString, int thread);

// What a thread's calls wrote, to be matched against the rows the database holds afterwards.
struct Written {
  long individuals = 0;    // each with its membership account
  long organisations = 0;  // each with its membership account
  long contacts = 0;
  long telephones = 0;
  long addressLinks = 0;  // individual_loc and organisation_loc rows
  long pages = 0;         // report page instances
  // The value each page's one parameter was last saved with, by page instance reference.
  std::map<std::int16_t, std::string> pageValues;
  Written& operator+=(const Written& other);
};

// One call's outcome: empty `failure` when it did what it must.
struct MixOutcome {
  std::string call;
  std::string failure;
};

// The calls of one load thread. Construct and use it on that thread only, as page scripts do.
class CallMix {
 public:
  // Sets the thread's switches (SysDebug on for odd threads, with errors only) and text set.
  CallMix(int thread, std::string connectionString, const SharedOwners& owners);

  // Makes the next call. A call fails when it throws, returns a failure result, leaves a failure
  // in LastError or leaves the thread's connection string, text set or debug switch other than
  // this thread's.
  MixOutcome next();

  // What the successful calls wrote.
  const Written& written() const { return written_; }

  // The thread's connection string, as given.
  const std::string& connectionString() const { return connectionString_; }

 private:
  std::string addressForm();
  std::string personalForms();
  std::string newAddress();
  std::string newPerson();
  std::string newContact();
  std::string newNumber();
  std::string mergedEmail();
  std::string reportPage();
  // The failure text when the thread's state is not its own, else empty.
  std::string stateCheck() const;

  std::int32_t anyOf(const std::vector<std::int32_t>& refs);

  int thread_;
  std::string connectionString_;
  bool debug_;
  std::int32_t textId_;
  const SharedOwners& owners_;
  std::vector<std::int32_t> ownPeople_;
  // The page whose values the thread saves; 0 until it made one.
  std::int16_t lastPage_ = 0;
  std::mt19937 random_;
  ObjectRef address_;
  ObjectRef merge_;
  ObjectRef report_;
  Written written_;
  long calls_ = 0;
};

}  // namespace orvane::test
