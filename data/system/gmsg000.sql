-- Message table: one user text per group, key and language.
-- The key is stored in capitals; soft-key words keep their six characters.
CREATE TABLE "gmsg000" (
  "msg_group"    VARCHAR(5)   NOT NULL,
  "msg_key"      VARCHAR(40)  NOT NULL,
  "msg_lang"     VARCHAR(2)   NOT NULL,
  "info"         VARCHAR(255),
  "port"         VARCHAR(10),
  "user_name"    VARCHAR(40),
  "datum_first"  VARCHAR(20),
  "datum_change" VARCHAR(20),
  PRIMARY KEY ("msg_group", "msg_key", "msg_lang")
) WITHOUT ROWID;
