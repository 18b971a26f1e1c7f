-- Addresses by postcode, one row per delivery point, for the reference site's address finder.
-- postcode_key is the postcode in capitals without spaces, the form the finder looks up.

CREATE TABLE paf_address (
    paf_address_ref    INTEGER PRIMARY KEY,
    postcode           TEXT COLLATE NOCASE,
    postcode_key       TEXT COLLATE NOCASE,
    building_number    TEXT COLLATE NOCASE,
    building_name      TEXT COLLATE NOCASE,
    address1           TEXT COLLATE NOCASE,
    address2           TEXT COLLATE NOCASE,
    address3           TEXT COLLATE NOCASE,
    town               TEXT COLLATE NOCASE,
    county             TEXT COLLATE NOCASE
);
CREATE INDEX ix_paf_address_postcode ON paf_address (postcode_key);
