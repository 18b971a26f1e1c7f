-- Site settings. Home and registered-office addresses are replaced when changed (2),
-- billing addresses are corrected in place (1), other types follow globalNewUpdate.
-- Label display mode is off; switched on, it shows label names to 127.0.0.1 only.

INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (1, 'globalEnablePaf', 'True');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (2, 'globalDisplayAsReadOnly', '1');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (3, 'globalNewUpdate', '3');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (4, 'globalLocationUpdate_40', '2');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (5, 'globalLocationUpdate_42', '1');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (6, 'globalLocationUpdate_44', '2');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (7, 'globalShowLabel', 'False');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (8, 'globalLabelsMyIPOnly', 'True');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (9, 'globalLablesIPAddress', '127.0.0.1');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (10, 'globalTelNoDisp', '1');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (11, 'globalEmailUpd', '1');
INSERT INTO web_config (web_config_ref, global_config, setting) VALUES (12, 'globalTeleUpd', '1');

-- Label texts. Text set 1 serves the membership office, set 2 members editing their own
-- details. Labels may hold markup, and [/BLANK] shows a label as empty.
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (1, 'General', 'Display Name', 1, 'Address name:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (2, 'General', 'Display Name', 2, 'Address known as:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (3, 'General', 'DisplayName', 1, 'Address name');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (4, 'General', 'DisplayName', 2, 'Address known as');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (5, 'General', 'Differentiator', 1, 'Differentiator:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (6, 'General', 'Differentiator', 2, 'For the attention of:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (7, 'General', 'Address1', 1, 'Address line 1:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (8, 'General', 'Address1', 2, 'House number and street:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (9, 'General', 'Address2', 1, 'Address line 2:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (10, 'General', 'Address2', 2, 'Address (continued):');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (11, 'General', 'Address3', 1, 'Address line 3:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (12, 'General', 'Address3', 2, '[/BLANK]');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (13, 'General', 'Town', 1, 'Town/City:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (14, 'General', 'Town', 2, 'Post town:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (15, 'General', 'County', 1, 'County:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (16, 'General', 'County', 2, 'County or area:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (17, 'General', 'PostCode', 1, 'Postcode:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (18, 'General', 'PostCode', 2, 'Postcode:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (19, 'General', 'Country', 1, 'Country:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (20, 'General', 'Country', 2, 'Country:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (21, 'General', 'NoCountryList', 1, '[Not Specified]');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (22, 'General', 'NoCountryList', 2, '[Please choose]');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (23, 'General', 'LocType', 1, 'Address type:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (24, 'General', 'LocType', 2, 'Type of address:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (25, 'General', 'MainLocation', 1, 'Main address:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (26, 'General', 'MainLocation', 2, 'Use as my main address:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (27, 'General', 'LocationComments', 1, 'Comments:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (28, 'General', 'LocationComments', 2, 'Delivery notes:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (29, 'General', 'PAFText', 1, 'Enter the house number in address line 1 and the postcode, then click <b>Find Address</b>.');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (30, 'General', 'PAFText', 2, 'Type your house number and postcode, then press <b>Find Address</b> to fill in the rest.');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (31, 'General', 'Title', 1, 'Title:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (32, 'General', 'Forename', 1, 'Forename(s):');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (33, 'General', 'Surname', 1, 'Surname:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (34, 'General', 'DOB', 1, 'Date of birth:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (35, 'General', 'DOBMask', 1, '(dd-mm-yyyy)');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (36, 'General', 'NiNumber', 1, 'NI number:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (37, 'General', 'Email', 1, 'E-mail:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (38, 'General', 'EmailType', 1, 'E-mail type:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (39, 'General', 'TelephoneDefault', 1, 'Main number:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (40, 'General', 'EmailDefault', 1, 'Main e-mail:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (41, 'Update', 'CompanyNameLabel', 1, 'Organisation name:');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (42, 'Lookup', '22', 1, 'Mobile (cell)');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (43, 'Lookup', '33', 1, 'Web site');
INSERT INTO web_text (web_text_ref, web_text_area, web_text_label, text_id, web_text) VALUES (44, 'MailMerge', '[KnownAs]', 1, 'First name, as known');

-- Name templates for salutations, known-as names and address labels.
INSERT INTO app_profile (app_profile_ref, section, entry, value) VALUES (1, 'LabelName', 'Salutation', '<Title> <Surname>');
INSERT INTO app_profile (app_profile_ref, section, entry, value) VALUES (2, 'LabelName', 'KnownAs', '<Forename1>');
INSERT INTO app_profile (app_profile_ref, section, entry, value) VALUES (3, 'LabelName', 'Label', '<Title> <Initials> <Surname> <Honours>');
