-- Log: one record an event. LOGNR numbers the records so that two records
-- of the same instance, user and moment never replace each other.
CREATE TABLE "glog001" (
  "LOGNR"          INTEGER PRIMARY KEY,
  "LOGPORT"        VARCHAR(10),
  "LOGUSER"        VARCHAR(40),
  "LOGTIME"        VARCHAR(24),
  "LOGSTATUS"      VARCHAR(10),
  "LOGNAME"        VARCHAR(30),
  "LOGAPPLICATION" VARCHAR(40),
  "LOGCOMPONENT"   VARCHAR(100),
  "LOGTEXT"        TEXT,
  "port"           VARCHAR(10),
  "user_name"      VARCHAR(40),
  "datum_first"    VARCHAR(20),
  "datum_change"   VARCHAR(20)
);

-- Reading the log in time order.
CREATE INDEX "glog001_ix1" ON "glog001" ("LOGTIME");
