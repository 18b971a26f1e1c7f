-- Mail-merge fields. Each statement yields the value of its field for one member, whose
-- number replaces [/MEM]. Group 1 (membership office) may use every field, group 2
-- (events team) only the names.

INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (1, '[Title]', 'Title', 'SELECT i.title FROM member m INNER JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (2, '[Forenames]', 'Forename(s)', 'SELECT i.forenames FROM member m INNER JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (3, '[Surname]', 'Surname', 'SELECT i.surname FROM member m INNER JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (4, '[KnownAs]', 'Known-as name', 'SELECT i.known_as FROM member m INNER JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (5, '[Salutation]', 'Salutation', 'SELECT i.salutation FROM member m INNER JOIN individual i ON i.individual_ref = m.individual_ref WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (6, '[MemberNo]', 'Membership number', 'SELECT m.member_ref FROM member m WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (7, '[AccountName]', 'Account name', 'SELECT m.account_name FROM member m WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (8, '[Organisation]', 'Organisation name', 'SELECT o.company_name FROM member m INNER JOIN organisation o ON o.organisation_ref = m.organisation_ref WHERE m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (9, '[Town]', 'Town of main address', 'SELECT l.town FROM member m INNER JOIN individual_loc il ON il.individual_ref = m.individual_ref INNER JOIN location l ON l.location_ref = il.location_ref WHERE il.main_location = ''Y'' AND il.valid_to IS NULL AND m.member_ref = [/MEM]');
INSERT INTO web_mailmerge (web_mailmerge_ref, merge_field, merge_description, merge_sql) VALUES (10, '[InvoicePostcode]', 'Postcode of invoice address', 'SELECT l.postcode FROM member m INNER JOIN location l ON l.location_ref = m.invoice_location WHERE m.member_ref = [/MEM]');

INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (1, 1, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (2, 2, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (3, 3, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (4, 4, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (5, 5, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (6, 6, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (7, 7, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (8, 8, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (9, 9, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (10, 10, 1);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (11, 1, 2);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (12, 2, 2);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (13, 3, 2);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (14, 4, 2);
INSERT INTO web_mailmerge_permission (web_mailmerge_permission_ref, web_mailmerge_ref, web_mailmerge_group_ref) VALUES (15, 5, 2);

INSERT INTO web_mailmerge_group (web_mailmerge_group_ref, description) VALUES (1, 'Membership office');
INSERT INTO web_mailmerge_group (web_mailmerge_group_ref, description) VALUES (2, 'Events team');
