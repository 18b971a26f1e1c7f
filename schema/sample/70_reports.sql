-- Reports. Values of type 1 are numbers, 3 texts, 4 Booleans, 6 dates. A value [/NULL] is
-- sent to the report page as empty, and a value naming a temporary parameter of the page
-- (CurrentUser) is replaced by what the page attaches under that name.

INSERT INTO report (report_ref, report_name, report_file_name_old, report_file_name_new, report_status, asp_file_name_new) VALUES (1, 'Membership list by town', 'membership_list.rpt', 'membership_list_v2.rpt', 1, '/reports/render');
INSERT INTO report (report_ref, report_name, report_file_name_old, report_file_name_new, report_status, asp_file_name_new) VALUES (2, 'Organisation telephone list', 'org_phone_list.rpt', 'org_phone_list.rpt', 1, '/reports/render');

INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, parameter_order, parameter_prompt) VALUES (1, 1, 'Town', 'town', '[/NULL]', 3, 1, 'Town (empty for every town)');
INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, parameter_order, parameter_prompt) VALUES (2, 1, 'Joined from', 'joinedFrom', '2000-01-01', 6, 2, 'Members who joined on or after');
INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, parameter_order, parameter_prompt) VALUES (3, 1, 'Member status', 'status', '70', 1, 3, 'Membership status');
INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, parameter_order, parameter_prompt) VALUES (4, 1, 'Include lapsed', 'includeLapsed', 'False', 4, 4, 'Include lapsed members');
INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, parameter_order, parameter_prompt) VALUES (5, 1, 'Requested by', 'requestedBy', 'CurrentUser', 3, 5, 'Requested by');
INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, parameter_name, parameter_pass_name, parameter_default_value, parameter_value_type, parameter_order, parameter_prompt) VALUES (6, 2, 'Organisation type', 'orgType', '0', 1, 1, 'Organisation type (0 for all)');

INSERT INTO report_page_instance (report_page_instance_ref, report_ref, page_name, page_report_ref, page_report_status, context_user) VALUES (1, 1, 'All active members', 1, 1, 'membership');
INSERT INTO report_page_instance (report_page_instance_ref, report_ref, page_name, page_report_ref, page_report_status, context_user) VALUES (2, 1, 'Leeds members since 2020', 2, 2, 'membership');

INSERT INTO report_parameter (report_parameter_ref, parameter_name, parameter_value, parameter_prompt, parameter_user_defined, parameter_value_type, parameter_context_ref) VALUES (1, 'Member status', '70', 'Membership status', '0', 1, 'membership');
INSERT INTO report_parameter (report_parameter_ref, parameter_name, parameter_value, parameter_prompt, parameter_user_defined, parameter_value_type, parameter_context_ref) VALUES (2, 'Town', 'Leeds', 'Town (empty for every town)', '1', 3, 'membership');
INSERT INTO report_parameter (report_parameter_ref, parameter_name, parameter_value, parameter_prompt, parameter_user_defined, parameter_value_type, parameter_context_ref) VALUES (3, 'Joined from', '2020-01-01', 'Members who joined on or after', '1', 6, 'membership');
INSERT INTO report_parameter (report_parameter_ref, parameter_name, parameter_value, parameter_prompt, parameter_user_defined, parameter_value_type, parameter_context_ref) VALUES (4, 'Requested by', 'CurrentUser', 'Requested by', '0', 3, 'membership');

INSERT INTO report_page_instance_parameter (report_page_instance_ref, report_parameter_definition_ref, report_parameter_ref, user_context) VALUES (1, 3, 1, 'membership');
INSERT INTO report_page_instance_parameter (report_page_instance_ref, report_parameter_definition_ref, report_parameter_ref, user_context) VALUES (2, 1, 2, 'membership');
INSERT INTO report_page_instance_parameter (report_page_instance_ref, report_parameter_definition_ref, report_parameter_ref, user_context) VALUES (2, 2, 3, 'membership');
INSERT INTO report_page_instance_parameter (report_page_instance_ref, report_parameter_definition_ref, report_parameter_ref, user_context) VALUES (2, 5, 4, 'membership');
